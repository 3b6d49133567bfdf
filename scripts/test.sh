#!/usr/bin/env bash
# Installs what is needed, builds tolvane with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
cd "${BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
xvfb-run -a ctest --output-on-failure --parallel "$(nproc)"
