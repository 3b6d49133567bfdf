#!/usr/bin/env bash
# Builds and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
for b in build/bench/tolvane_bench*; do
  [ -x "$b" ] || continue
  # The OpenGL benchmark draws on a virtual display.
  case "$b" in *_gl) xvfb-run -a "$b" "$@" ;; *) "$b" "$@" ;; esac
done
