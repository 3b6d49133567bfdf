#!/usr/bin/python3
"""The figures of paint, contours, filters, the OpenGL section and the open,
before and after a change, with their peers, measured in one run.

Two build folders of the program (each built by scripts/build.sh, for
example one of a scratch worktree of the earlier commit and this tree's
build/) run the same benchmarks in turn, each benchmark program once per
round, the order of the two builds swapped every round; bench/peers.py runs
once per round as well. The table gives per row the medians over the
rounds: wall time, the process's CPU time, the peer's wall time and the
ratio peer / after (above 1: the program is faster), and the target.

Run: python3 bench/compare.py BEFORE_BUILD AFTER_BUILD [--rounds 5]
(both builds need the benchmark programs of this tree's bench/ folder; the
OpenGL benchmark runs under xvfb-run -a). It is not part of the tests.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

# program, benchmark name (its start), the row, its target, the peer's row (its start)
ROWS = [
    ("tolvane_bench", "PaintAPseudoSection/colours:11/contours:0", "paint 1000 x 500 into 1500 x 800, 11 colours",
     "< 15 ms", "matplotlib contourf,"),
    ("tolvane_bench", "PaintAPseudoSection/colours:11/contours:1", "the same, with contours", "< 40 ms",
     "matplotlib contourf + contour"),
    ("tolvane_bench", "ContoursOfASection/levels:11/", "contour tracer, 11 levels, traced and drawn",
     ">= 2x peer", "contourpy"),
    ("tolvane_bench", "ContoursOfASection/levels:100/", "contour tracer, 100 levels", ">= 2x peer", "contourpy"),
    ("tolvane_bench", "IPSmoothing/X:15/Y:9/median:0", "IP mean filter 15 x 9", ">= 2x peer", "scipy"),
    ("tolvane_bench", "IPSmoothing/X:5/Y:1/median:1", "IP median 5 x 1", ">= 2x peer",
     "scipy median_filter 5 x 1 (IP)"),
    ("tolvane_bench", "ResidualSmoothing", "resistivity filter, residual smoothing 5 x 1", ">= 2x peer",
     "scipy median_filter 5 x 1 (residual)"),
    ("tolvane_bench_gl", "BM_TopographyPicture/contours:1", "OpenGL section with topography (Mesa)", "< 50 ms", None),
    ("tolvane_bench_gui", "BM_OpenAfterAnotherFile_Plain", "open 100,000 readings after another file, to the pictures",
     "< 100 ms", "pandas"),
    ("tolvane_bench_gui", "BM_OpenAfterAnotherFile_IP", "the same, the export with 20 IP windows", "< 100 ms",
     "pandas"),
    ("tolvane_bench_gui", "BM_FirstOpenInAFreshProcess_Plain", "first open in a fresh process, window up", "< 150 ms",
     None),
    ("tolvane_bench_gui", "BM_FirstOpenInAFreshProcess_IP", "the same, the export with IP", "< 150 ms", None),
]
# Which peer row goes with which of several of one start.
PEER_KEY = {
    "IPSmoothing/X:15/Y:9/median:0": "uniform_filter",
    "ContoursOfASection/levels:11/": "11 levels",
    "ContoursOfASection/levels:100/": "100 levels",
    "BM_OpenAfterAnotherFile_Plain": "open plain",
    "BM_OpenAfterAnotherFile_IP": "open ip",
}


def run_program(build, program, names):
    path = os.path.join(build, "bench", program)
    regex = "|".join(n.replace("/", "/") for n in names)
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        target = out.name
    cmd = [path, "--benchmark_filter=" + regex, "--benchmark_out=" + target, "--benchmark_out_format=json"]
    if program.endswith("_gl"):
        cmd = ["xvfb-run", "-a"] + cmd
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    if program.endswith("_gl"):
        env.pop("QT_QPA_PLATFORM", None)
    subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    figures = {}
    try:
        with open(target) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            figures[b["name"]] = (float(b["real_time"]), float(b.get("cpuMs", b["cpu_time"])))
    except (OSError, ValueError):
        pass
    os.unlink(target)
    return figures


def find(figures, start):
    for name, value in figures.items():
        if name.startswith(start):
            return value
    return None


def run_peers(rounds_runs):
    here = os.path.dirname(os.path.abspath(__file__))
    out = subprocess.run([sys.executable, os.path.join(here, "peers.py"), "--runs", str(rounds_runs)],
                         capture_output=True, text=True, check=False).stdout
    rows = {}
    for line in out.splitlines()[1:]:
        parts = line.rsplit(None, 2)
        if len(parts) == 3:
            try:
                rows[parts[0].strip()] = (float(parts[1]), float(parts[2]))
            except ValueError:
                pass
    return rows


def peer_of(peers, row):
    start = row[4]
    if not start:
        return None
    key = PEER_KEY.get(row[1], "")
    for name, value in peers.items():
        if name.startswith(start) and key in name:
            return value
    return None


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--peer-runs", type=int, default=3)
    args = ap.parse_args()
    programs = []
    for r in ROWS:
        if r[0] not in programs:
            programs.append(r[0])
    got = {(side, r[1]): [] for side in ("before", "after") for r in ROWS}
    peers = {r[1]: [] for r in ROWS}
    for k in range(args.rounds):
        sides = [("before", args.before), ("after", args.after)]
        if k % 2:
            sides.reverse()
        for program in programs:
            names = [r[1] for r in ROWS if r[0] == program]
            for side, build in sides:
                figures = run_program(build, program, names)
                for n in names:
                    got[(side, n)].append(find(figures, n))
        p = run_peers(args.peer_runs)
        for r in ROWS:
            peers[r[1]].append(peer_of(p, r))
        print("round %d of %d done" % (k + 1, args.rounds), file=sys.stderr)

    def fmt(pair_list):
        w = median([p[0] for p in pair_list if p])
        c = median([p[1] for p in pair_list if p])
        if w is None:
            return "-", None
        return "%.1f ms (CPU %.1f)" % (w, c), w

    print("| step | before | after | peer | ratio peer/after | target |")
    print("| --- | --- | --- | --- | --- | --- |")
    for r in ROWS:
        before, _ = fmt(got[("before", r[1])])
        after, a = fmt(got[("after", r[1])])
        pw = median([p[0] for p in peers[r[1]] if p])
        peer = "%.1f ms" % pw if pw is not None else ("the frame: 16.7 ms" if r[0].endswith("_gl") else "-")
        ratio = "%.2fx" % (pw / a) if pw is not None and a else "-"
        print("| %s | %s | %s | %s | %s | %s |" % (r[2], before, after, peer, ratio, r[3]))


if __name__ == "__main__":
    main()
