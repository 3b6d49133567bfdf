#!/usr/bin/python3
"""Peers of the paint and contour benchmarks, on the same grid and levels.

bench_pseudosection.cpp paints a 1000-picket x 500-level section into a
1500 x 800 picture; bench_isolines.cpp traces and draws its contours on a
1500 x 600 picture with 11 and with 100 levels. This script does the same
work with Debian's python3-matplotlib and python3-contourpy:

  contourf           matplotlib contourf of the grid, 11 colours, with a
                     colour bar, drawn by Agg into 1500 x 800 pixels
  contourf+contour   the same with the contour lines of those levels
  contourpy N        contourpy's tracing alone (lines of every level, not
                     drawn), N = 11 and 100 levels, on the grid in the
                     pixel coordinates of bench_isolines.cpp

Each figure is the median of --runs runs (wall and process CPU time, ms).
Run: python3 bench/peers_paint.py [--runs 7]. It is not part of the tests.
"""

import argparse
import statistics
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


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    z = field()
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

        rows.append(("matplotlib contourf, 11 colours, 1500 x 800", timed(paint(False), args.runs)))
        rows.append(("matplotlib contourf + contour", timed(paint(True), args.runs)))
    except ImportError:
        print("python3-matplotlib is not installed: no paint figures")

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
            rows.append(("contourpy %s, %d levels, traced only" % (contourpy.__version__, n), timed(trace, args.runs)))
    except ImportError:
        print("python3-contourpy is not installed: no tracer figures")

    width = max(len(name) for name, _ in rows) if rows else 0
    print("%-*s  %10s  %10s" % (width, "peer (median of %d)" % args.runs, "wall ms", "CPU ms"))
    for name, (wall, cpu) in rows:
        print("%-*s  %10.1f  %10.1f" % (width, name, wall, cpu))


if __name__ == "__main__":
    main()
