#!/usr/bin/env bash
# Puts every Debian package the build, the tests and the demo need on the machine. Safe to run again.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config git
      qt6-base-dev libgl-dev libsdl2-dev libgtest-dev libbenchmark-dev
      xvfb xauth x11-apps x11-utils xdotool openbox libxfixes-dev libxcb1-dev imagemagick fonts-wqy-microhei)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
