#!/usr/bin/env bash
# Installs the Debian packages that tolvane needs to build, run and test,
# and any further packages named as arguments (the fuzz script's clang).
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
      libxlsxwriter-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libgl-dev libgl1-mesa-dri
      xvfb xauth locales python3-openpyxl "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
# A locale with a decimal comma, for the test that numbers ignore the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
