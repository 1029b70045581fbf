#!/usr/bin/env bash
# Builds the web page (tools/web/build.sh) and plays it in headless chromium
# (tools/web/browser_test.py): the main screen, a touch on the first floor's unlock, a picture on
# the canvas, sound, growing gold and the floor still bought after a reload.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/tools/web/build.sh"
exec /usr/bin/python3 "$ROOT/tools/web/browser_test.py" "$WEB/site"
