#!/usr/bin/env bash
# The Emscripten environment of the web build, sourced by the tools/web scripts: Debian's
# emscripten with a configuration and cache of its own under build/web, since the system's cache is
# frozen and read-only.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WEB="$ROOT/build/web"
JOBS=${JOBS:-4}

setup_emscripten() {
  mkdir -p "$WEB"
  # Emscripten's JavaScript tools need Debian's node modules (acorn), which a node from outside
  # Debian does not look for.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  export EM_CACHE="$WEB/emcache"
  export EM_CONFIG="$WEB/emscripten-config"
  if [ ! -f "$EM_CONFIG" ]; then
    sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$EM_CONFIG.tmp"
    mv "$EM_CONFIG.tmp" "$EM_CONFIG"
  fi
  # The system's cache holds the prebuilt C and C++ libraries; a copy saves building them again.
  if [ ! -f "$EM_CACHE/.copied" ]; then
    rm -rf "$EM_CACHE"
    cp -a /usr/share/emscripten/cache "$EM_CACHE"
    rm -f "$EM_CACHE/cache.lock"
    touch "$EM_CACHE/.copied"
  fi
}
