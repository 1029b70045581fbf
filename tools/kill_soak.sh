#!/usr/bin/env bash
# Kill soak: plays N scripted sessions of the game on save folders that carry over, kills each
# with SIGKILL at a random moment and checks the save after every kill (tools/soak/kill_soak.py).
#
#     bash tools/kill_soak.sh 500 [-j 3] [--seed S] [-v]
#
# The program is $TORNADO_BIN when set, else build/soak/src/app/tornado, built first.
# Exit status 1 on any violation; the seed and the evidence folders are printed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

bin="${TORNADO_BIN:-}"
if [[ -z "$bin" ]]; then
    bin="$root/build/soak/src/app/tornado"
    # Built every time (a no-op when up to date), so the soak never kills a stale program.
    if [[ ! -f "$root/build/soak/CMakeCache.txt" ]]; then
        cmake -S "$root" -B "$root/build/soak" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
    fi
    cmake --build "$root/build/soak" --parallel "$(nproc 2>/dev/null || echo 2)" --target tornado >/dev/null
fi
if [[ ! -x "$bin" ]]; then
    echo "kill_soak: no program at $bin" >&2
    exit 2
fi
# The soak reads the floor and research tables to price its taps.
cd "$root"
export PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 "$root/tools/soak/kill_soak.py" --bin "$bin" "$@"
