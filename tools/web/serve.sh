#!/usr/bin/env bash
# Serves the built page (bash tools/web/build.sh) on this machine's network and prints the
# addresses to open, on a phone in the same network too. PORT (default 8080) picks the port.
set -euo pipefail
source "$(dirname "$0")/env.sh"
SITE="$WEB/site"
PORT=${PORT:-8080}
if [ ! -f "$SITE/tornado.wasm" ]; then
  echo "no built page in $SITE; run: bash tools/web/build.sh" >&2
  exit 1
fi
echo "Tornado City is served from $SITE"
echo "  on this machine:   http://localhost:$PORT/"
for address in $(hostname -I 2>/dev/null); do
  case "$address" in *:*) continue ;; esac
  echo "  on a phone nearby: http://$address:$PORT/"
done
echo "(Ctrl+C stops it)"
exec python3 -m http.server "$PORT" --bind 0.0.0.0 --directory "$SITE"
