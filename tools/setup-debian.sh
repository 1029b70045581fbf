#!/usr/bin/env bash
# Installs every Debian package the game and its tests need, or only the packages named as
# arguments (the web build's set-up names its own). Idempotent: when everything is already there
# it prints nothing and touches nothing.
set -euo pipefail

desktop_packages=(
  cmake ninja-build g++ pkg-config git
  libsqlite3-dev sqlite3
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev
  libbullet-dev
  clang
  python3 python3-pil
  xvfb xdotool
  fonts-dejavu-core fonts-wqy-microhei fonts-thai-tlwg
)
if [ $# -gt 0 ]; then packages=("$@"); else packages=("${desktop_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}; run this script as root (or with sudo)" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
