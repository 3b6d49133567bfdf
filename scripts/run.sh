#!/usr/bin/env bash
# Installs what is needed, builds tolvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
exec build/tolvane
