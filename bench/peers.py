#!/usr/bin/python3
"""Peers of the benchmarks of paint, contours, filters and the open, on the
same grids, levels and files.

bench_pseudosection.cpp paints a 1000-picket x 500-level section into a
1500 x 800 picture; bench_isolines.cpp traces and draws its contours on a
1500 x 600 picture with 11 and with 100 levels; bench_median.cpp filters a
1000-picket x 500-level grid; bench/gui/bench_sections_open.cpp opens a
Prosys export of 100,000 readings after another one. This script does the
same work with Debian's python3-matplotlib, python3-contourpy,
python3-scipy and python3-pandas:

  contourf           matplotlib contourf of the grid, 11 colours, with a
                     colour bar, drawn by Agg into 1500 x 800 pixels
  contourf+contour   the same with the contour lines of those levels
  contourpy N        contourpy's tracing alone (lines of every level, not
                     drawn), N = 11 and 100 levels, on the grid in the
                     pixel coordinates of bench_isolines.cpp
  uniform_filter     scipy.ndimage's mean in a 15 x 9 window (IPSmoothing
                     15 x 9 by mean)
  median_filter      scipy.ndimage's median in a 5 x 1 window, on the IP
                     smoothing's grid and on the resistivity filter's
                     residual grid (IPSmoothing 5 x 1, ResidualSmoothing)
  open               pandas.read_csv of the export after reading the other
                     one, the datum points' apparent resistivity gridded by
                     position and spacing, matplotlib pcolormesh with a
                     colour bar into a 700 x 300 picture, written as PNG;
                     without and with IP (the exports come from
                     build/bench/tolvane_bench_gui --write-exports DIR, run
                     by this script when --exports is not given)

Each figure is the median of --runs runs (wall and process CPU time, ms),
one core unless a library uses more. Run: python3 bench/peers.py [--runs 7]
[--only paint,contours,filters,open] [--exports DIR]. It is not part of the
tests.
"""

import argparse
import io
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

PICKETS, LEVELS = 1000, 500


def field():
    # The field of both benchmarks, z[level][picket], in single precision.
    i = np.arange(1, PICKETS + 1, dtype=np.float32)[None, :]
    r = np.arange(1, LEVELS + 1, dtype=np.float32)[:, None]
    return (np.float32(100) + np.float32(40) * np.sin(i / np.float32(60)) * np.cos(r / np.float32(35))
            + np.float32(0.05) * r + np.float32(10) * np.sin((i + 3 * r) / np.float32(23))).astype(np.float32)


def timed(work, runs):
    wall, cpu = [], []
    work()  # warm-up: imports, caches
    for _ in range(runs):
        w0, c0 = time.perf_counter(), time.process_time()
        work()
        wall.append((time.perf_counter() - w0) * 1e3)
        cpu.append((time.process_time() - c0) * 1e3)
    return statistics.median(wall), statistics.median(cpu)


def contour_levels(n):
    # The levels of bench_isolines.cpp.
    return [45.0 + 115.0 * k / (n + 1) for k in range(1, n + 1)]


def paint_rows(z, runs):
    rows = []
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        from matplotlib.backends.backend_agg import FigureCanvasAgg

        x = np.arange(PICKETS, dtype=np.float64)
        y = np.arange(1, LEVELS + 1, dtype=np.float64)
        bands = np.linspace(float(z.min()), float(z.max()), 12)  # 11 colours

        def paint(lines):
            def work():
                fig = plt.figure(figsize=(15, 8), dpi=100)
                FigureCanvasAgg(fig)
                ax = fig.add_subplot()
                cs = ax.contourf(x, y, z, levels=bands, cmap="jet")
                if lines:
                    ax.contour(x, y, z, levels=bands[1:-1], colors="k", linewidths=0.5)
                ax.invert_yaxis()
                fig.colorbar(cs, ax=ax)
                fig.canvas.draw()
                plt.close(fig)
            return work

        rows.append(("matplotlib contourf, 11 colours, 1500 x 800", timed(paint(False), runs)))
        rows.append(("matplotlib contourf + contour", timed(paint(True), runs)))
    except ImportError:
        print("python3-matplotlib is not installed: no paint figures")
    return rows


def contour_rows(z, runs):
    rows = []
    try:
        import contourpy

        # The pixel coordinates of bench_isolines.cpp (1500 x 600 picture).
        px = np.arange(PICKETS, dtype=np.float64) * 1499.0 / 999.0
        py = np.floor(np.arange(LEVELS, dtype=np.float64) * 599.0 / 499.0 + 0.5)
        zz = z.astype(np.float64)
        for n in (11, 100):
            lev = contour_levels(n)
            gen = contourpy.contour_generator(px, py, zz)

            def trace():
                for v in lev:
                    gen.lines(v)
            rows.append(("contourpy %s, %d levels, traced only" % (contourpy.__version__, n), timed(trace, runs)))
    except ImportError:
        print("python3-contourpy is not installed: no tracer figures")
    return rows


def full_section(base):
    # bench_median.cpp's grid g[picket][level], in single precision.
    p = np.arange(1, PICKETS + 1, dtype=np.float32)[:, None]
    s = np.arange(1, LEVELS + 1, dtype=np.float32)[None, :]
    return (np.float32(base) + np.float32(20) * np.sin(p / np.float32(37)) * np.cos(s / np.float32(23))
            + np.float32(5) * np.sin(p * 7 + s * 3)).astype(np.float32)


def filter_rows(runs):
    rows = []
    try:
        import scipy
        from scipy import ndimage

        ip = full_section(30)
        res = full_section(100) - full_section(100).mean(axis=0, keepdims=True)
        rows.append(("scipy %s uniform_filter 15 x 9" % scipy.__version__,
                     timed(lambda: ndimage.uniform_filter(ip, size=(15, 9), mode="nearest"), runs)))
        rows.append(("scipy median_filter 5 x 1 (IP)",
                     timed(lambda: ndimage.median_filter(ip, size=(5, 1), mode="nearest"), runs)))
        rows.append(("scipy median_filter 5 x 1 (residual)",
                     timed(lambda: ndimage.median_filter(res, size=(5, 1), mode="nearest"), runs)))
    except ImportError:
        print("python3-scipy is not installed: no filter figures")
    return rows


def exports_dir(given):
    if given:
        return given, None
    here = os.path.dirname(os.path.abspath(__file__))
    prog = os.path.join(here, "..", "build", "bench", "tolvane_bench_gui")
    if not os.access(prog, os.X_OK):
        print("build/bench/tolvane_bench_gui is not built (scripts/build.sh): no open figures")
        return None, None
    tmp = tempfile.TemporaryDirectory(prefix="tolvane_peers_")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run([prog, "--write-exports", tmp.name], check=True, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return tmp.name, tmp


def open_rows(runs, given):
    rows = []
    try:
        import pandas as pd
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        from matplotlib.backends.backend_agg import FigureCanvasAgg
    except ImportError:
        print("python3-pandas or python3-matplotlib is not installed: no open figures")
        return rows
    folder, keep = exports_dir(given)
    if not folder:
        return rows
    files = {"plain": (os.path.join(folder, "plain.txt"), ","), "ip": (os.path.join(folder, "ip.txt"), "\t")}

    def section(path, sep):
        t = pd.read_csv(path, sep=sep)
        e = t[["Spa.1", "Spa.2", "Spa.3", "Spa.4"]].to_numpy(dtype=np.float64)
        used = np.abs(e) < 99999
        x = np.where(used, e, 0).sum(axis=1) / used.sum(axis=1)          # datum position
        u = np.where(used, e, np.nan)
        spacing = np.nanmax(u, axis=1) - np.nanmin(u, axis=1)                # the array's length
        ux, ix = np.unique(np.round(x, 3), return_inverse=True)
        us, js = np.unique(np.round(spacing, 3), return_inverse=True)
        grid = np.zeros((len(us), len(ux)))
        count = np.zeros_like(grid)
        np.add.at(grid, (js, ix), t["Rho"].to_numpy(dtype=np.float64))
        np.add.at(count, (js, ix), 1)
        grid = np.where(count > 0, grid / np.maximum(count, 1), np.nan)
        fig = plt.figure(figsize=(7, 3), dpi=100)
        FigureCanvasAgg(fig)
        ax = fig.add_subplot()
        m = ax.pcolormesh(ux, us, np.ma.masked_invalid(grid), cmap="jet", shading="nearest")
        ax.invert_yaxis()
        fig.colorbar(m, ax=ax)
        png = io.BytesIO()
        fig.savefig(png, format="png")
        plt.close(fig)
        return png.getbuffer().nbytes

    for name, other in (("plain", "ip"), ("ip", "plain")):
        path, sep = files[name]
        opath, osep = files[other]

        def work():
            section(path, sep)
        # Each run after the other file (as the program's benchmark).
        wall, cpu = [], []
        section(opath, osep)
        for _ in range(runs):
            section(opath, osep)
            w0, c0 = time.perf_counter(), time.process_time()
            work()
            wall.append((time.perf_counter() - w0) * 1e3)
            cpu.append((time.process_time() - c0) * 1e3)
        rows.append(("pandas %s + pcolormesh + PNG, open %s after %s" % (pd.__version__, name, other),
                     (statistics.median(wall), statistics.median(cpu))))
    if keep:
        keep.cleanup()
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--only", default="paint,contours,filters,open")
    ap.add_argument("--exports", default="", help="a folder holding plain.txt and ip.txt")
    args = ap.parse_args()
    only = set(args.only.split(","))
    z = field()
    rows = []
    if "paint" in only:
        rows += paint_rows(z, args.runs)
    if "contours" in only:
        rows += contour_rows(z, args.runs)
    if "filters" in only:
        rows += filter_rows(args.runs)
    if "open" in only:
        rows += open_rows(args.runs, args.exports)

    width = max(len(name) for name, _ in rows) if rows else 0
    print("%-*s  %10s  %10s" % (width, "peer (median of %d)" % args.runs, "wall ms", "CPU ms"))
    for name, (wall, cpu) in rows:
        print("%-*s  %10.1f  %10.1f" % (width, name, wall, cpu))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
