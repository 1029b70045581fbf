#!/usr/bin/env bash
# Fetches the Debian sources of the libraries the game links and builds them once with emcc into
# build/web/deps/prefix. Sourced by build.sh, which sets ROOT, WEB and the Emscripten environment.
set -euo pipefail

DEPS="$WEB/deps"
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
# Debian's source packages; each unpacks to <package>-<upstream version>.
SOURCES=(
  libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image freetype sqlite3 bullet
)

# A private apt folder with a deb-src entry for the machine's own suites, so that the machine's
# sources stay as they are.
apt_options() {
  echo "-o Dir::Etc::SourceList=$DEPS/apt/sources.list -o Dir::Etc::SourceParts=$DEPS/apt/parts" \
       "-o Dir::State::Lists=$DEPS/apt/lists -o Dir::Cache=$DEPS/apt/cache"
}

prepare_apt() {
  [ -f "$DEPS/apt/.updated" ] && return
  mkdir -p "$DEPS/apt/parts" "$DEPS/apt/lists/partial" "$DEPS/apt/cache/archives/partial"
  local uri suite
  uri=$(grep -m1 -hoE '^URIs: *http[^ ]*debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' || true)
  [ -n "$uri" ] || uri=http://deb.debian.org/debian
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" >"$DEPS/apt/sources.list"
  # shellcheck disable=SC2046
  apt-get $(apt_options) update -qq
  touch "$DEPS/apt/.updated"
}

fetch_sources() {
  mkdir -p "$SRC"
  local package
  for package in "${SOURCES[@]}"; do
    if compgen -G "$SRC/$package-[0-9]*/" >/dev/null; then continue; fi
    if ! compgen -G "$SRC/${package}_*.dsc" >/dev/null; then
      prepare_apt
      echo "fetching the Debian source of $package"
      # apt checks the files against the signed index; as root it may not hand them to its
      # sandbox user in a folder of ours.
      local sandbox=()
      [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
      # shellcheck disable=SC2046
      (cd "$SRC" && apt-get $(apt_options) "${sandbox[@]}" source -qq --download-only "$package")
    fi
    # dpkg-source has no keyring for the .dsc's own signature (apt checked the files already), so
    # its warning about that is kept out of sight unless the unpacking fails.
    (cd "$SRC" && dpkg-source -x "$(ls "${package}"_*.dsc | head -1)" >"$package.unpack.log" 2>&1) ||
      { cat "$SRC/$package.unpack.log"; return 1; }
  done
}

# CMake projects built by emcmake, static, installed into the prefix.
cmake_dep() {
  local name=$1 folder=$2
  shift 2
  [ -f "$DEPS/.built-$name" ] && return
  echo "building $name for WebAssembly"
  rm -rf "$DEPS/build/$name"
  emcmake cmake -S "$folder" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$DEPS/build-$name.log" 2>&1 ||
    { tail -30 "$DEPS/build-$name.log"; return 1; }
  cmake --build "$DEPS/build/$name" --parallel "$JOBS" >>"$DEPS/build-$name.log" 2>&1 &&
    cmake --install "$DEPS/build/$name" >>"$DEPS/build-$name.log" 2>&1 ||
    { tail -30 "$DEPS/build-$name.log"; return 1; }
  touch "$DEPS/.built-$name"
}

build_sdl2() {
  cmake_dep sdl2 "$SRC"/libsdl2-[0-9]*/ -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

build_freetype() {
  cmake_dep freetype "$SRC"/freetype-[0-9]*/ -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_dep sdl2_ttf "$SRC"/libsdl2-ttf-[0-9]*/ -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# The game's sounds are WAV files, which SDL2_mixer reads on its own.
build_sdl2_mixer() {
  cmake_dep sdl2_mixer "$SRC"/libsdl2-mixer-[0-9]*/ -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}

# PNG through the stb_image reader SDL2_image carries, so no libpng or zlib is needed.
build_sdl2_image() {
  cmake_dep sdl2_image "$SRC"/libsdl2-image-[0-9]*/ -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

# Only the rigid-body parts the game's physics uses.
build_bullet() {
  cmake_dep bullet "$SRC"/bullet-[0-9]*/ -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
}

# The amalgamation is made from the Debian source with the host's tools (it needs tclsh), then
# compiled alone. Single-threaded, as the browser runs the game.
build_sqlite() {
  [ -f "$DEPS/.built-sqlite" ] && return
  echo "building sqlite for WebAssembly"
  local folder
  folder=$(echo "$SRC"/sqlite3-[0-9]*/)
  mkdir -p "$DEPS/build/sqlite" "$PREFIX/include" "$PREFIX/lib/pkgconfig"
  (cd "$DEPS/build/sqlite" && { [ -f sqlite3.c ] || { "$folder/configure" --disable-tcl >/dev/null &&
     make sqlite3.c >/dev/null; }; }) >"$DEPS/build-sqlite.log" 2>&1 || { tail -30 "$DEPS/build-sqlite.log"; return 1; }
  emcc -O2 -c "$DEPS/build/sqlite/sqlite3.c" -o "$DEPS/build/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=64
  emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/build/sqlite/sqlite3.o"
  cp "$DEPS/build/sqlite/sqlite3.h" "$DEPS/build/sqlite/sqlite3ext.h" "$PREFIX/include/"
  touch "$DEPS/.built-sqlite"
}

build_deps() {
  fetch_sources
  build_sdl2
  build_freetype
  build_sdl2_ttf
  build_sdl2_mixer
  build_sdl2_image
  build_bullet
  build_sqlite
  link_json
  write_pkgconfig
}

# nlohmann-json is one folder of headers: the system's, seen from the prefix, so that the
# system's /usr/include (glibc's headers) never comes into a WebAssembly compile.
link_json() {
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  ln -sfn /usr/include/nlohmann "$PREFIX/include/nlohmann"
  rm -rf "$PREFIX/share/cmake/nlohmann_json"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/nlohmann_json"
}

# The SDL2 add-ons install CMake files only here; the game finds them through pkg-config.
write_pkgconfig() {
  local name lib requires
  for entry in "SDL2_ttf SDL2_ttf freetype2" "SDL2_mixer SDL2_mixer " "SDL2_image SDL2_image "; do
    read -r name lib requires <<<"$entry"
    cat >"$PREFIX/lib/pkgconfig/$name.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name built for WebAssembly
Version: 2
Requires: sdl2 $requires
Libs: -L\${libdir} -l$lib
Cflags: -I\${includedir}/SDL2
PC
  done
}
