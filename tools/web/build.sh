#!/usr/bin/env bash
# Builds the game for a phone's browser: WebAssembly + WebGL 2, in build/web/site (index.html,
# tornado.js, tornado.wasm, tornado.data). The libraries come from their Debian sources, built
# once into build/web/deps; later runs rebuild only the game. JOBS (default 4) caps the parallel
# compiles.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/tools/web/setup.sh"
setup_emscripten
source "$ROOT/tools/web/deps.sh"
build_deps

GAME="$WEB/game"
SITE="$WEB/site"
# The fonts the game draws its languages with, at the paths it looks for them.
FONTS=(
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  /usr/share/fonts/truetype/tlwg/Loma.ttf
)
pack=(--preload-file "$ROOT/assets@/assets" --exclude-file "*README.md")
for font in "${FONTS[@]}"; do pack+=(--preload-file "$font@$font"); done

# The game catches exceptions (bad JSON in content); its routines are coroutines that hand over
# to each other with a tail call (WebAssembly's tail-call feature, in Chrome since 112, Firefox
# 121 and Safari 18.2); tools/web/compat fills in what this Emscripten's C++ library lacks.
cxx_flags="-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine -isystem $ROOT/tools/web/compat"
link_flags=(
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ccall -fexceptions -mtail-call -lidbfs.js
  # SDL's own audio and event code calls these helpers of Emscripten's JavaScript library.
  # (the backslashes keep the shell of the link command from reading the names as variables)
  '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=\$autoResumeAudioContext,\$dynCall'
  --pre-js "$ROOT/tools/web/page.js" "${pack[@]}"
)

echo "building the game for WebAssembly in $GAME"
# The program only: the tests and tools of the desktop build have no place in a page. The
# layer link checks configure with the whole-archive option wasm-ld takes.
PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig" emcmake cmake -S "$ROOT" -B "$GAME" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DTORNADO_BUILD_TESTS=OFF -DTORNADO_BUILD_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
  -DSQLite3_INCLUDE_DIR="$PREFIX/include" -DSQLite3_LIBRARY="$PREFIX/lib/libsqlite3.a" \
  -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="${link_flags[*]}" \
  -DCMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE="-Wl,--whole-archive <LIBRARY> -Wl,--no-whole-archive" \
  -DCMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED=TRUE >"$WEB/game-configure.log" 2>&1 ||
  { tail -30 "$WEB/game-configure.log"; exit 1; }
cmake --build "$GAME" --target tornado --parallel "$JOBS"

mkdir -p "$SITE"
cp "$GAME/src/app/tornado.js" "$GAME/src/app/tornado.wasm" "$GAME/src/app/tornado.data" "$SITE/"
cp "$ROOT/tools/web/index.html" "$SITE/"
echo "built $SITE ($(du -sh "$SITE" | cut -f1)); serve it with: bash tools/web/serve.sh"
