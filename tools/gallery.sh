#!/usr/bin/env bash
# Takes a picture of every screen of the game into a folder (docs/gallery by default), with an
# index README.md: the real program plays each shot file of tools/gallery/ on its crafted save in
# an offscreen 450 x 800 window. Exits 1 when any shot fails (its run is kept for a look).
#
#   bash tools/gallery.sh [OUTDIR]
#
# The program is $TORNADO_BIN, or the one of build/release (the Debian packages installed and the
# folder configured as tools/test.sh does, then built, CMAKE_BUILD_PARALLEL_LEVEL jobs at a time,
# all cores unless set). GALLERY_JOBS runs that many shots side by side (4).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/gallery}
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [[ -n ${TORNADO_BIN:-} ]]; then
  program=$(realpath -- "$TORNADO_BIN")
else
  bash "$root/tools/setup-debian.sh"
  build=$root/build/release
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
      -DTORNADO_BUILD_BENCH=ON -DTORNADO_UNITY_BUILD=ON >/dev/null
  fi
  cmake --build "$build" --target tornado --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
  program=$build/src/app/tornado
fi
if [[ ! -x $program ]]; then
  echo "gallery: no program at $program" >&2
  exit 1
fi

# Pillow shrinks the pictures; the system's Python has it on Debian (python3-pil).
python=/usr/bin/python3
[[ -x $python ]] || python=python3

work=$(mktemp -d "${TMPDIR:-/tmp}/tornado-gallery.XXXXXX")
# A failed shot's run (script, save, output) is kept; a clean run leaves nothing behind.
if "$python" "$root/tools/gallery/shoot.py" --program "$program" --out "$out" --work "$work" \
  --jobs "${GALLERY_JOBS:-4}" "$root"/tools/gallery/*.play; then
  rm -rf "$work"
else
  echo "gallery: failed; the runs are in $work" >&2
  exit 1
fi
