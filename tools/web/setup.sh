#!/usr/bin/env bash
# Installs the Debian packages of the web build and its browser test (Emscripten, chromium, and the
# host tools that unpack and prepare the libraries' sources). Quiet when they are there.
set -euo pipefail
packages=(emscripten node-acorn chromium python3-websocket dpkg-dev tcl cmake ninja-build python3 nlohmann-json3-dev
          fonts-dejavu-core fonts-wqy-microhei fonts-thai-tlwg)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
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
