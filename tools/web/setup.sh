#!/usr/bin/env bash
# Installs the Debian packages of the web build and its browser test (Emscripten, chromium, and the
# host tools that unpack and prepare the libraries' sources). Quiet when they are there.
set -euo pipefail
exec bash "$(dirname "$0")/../setup-debian.sh" emscripten node-acorn chromium python3-websocket dpkg-dev tcl \
  cmake ninja-build python3 nlohmann-json3-dev fonts-dejavu-core fonts-wqy-microhei fonts-thai-tlwg
