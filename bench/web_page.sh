#!/usr/bin/env bash
# The web page's figures: the wasm's size (raw and gzipped), the time from navigation to the
# title screen (the site over HTTP from python3's http.server, and the single file from disk),
# one whole graph in the page against velmarin-replay, key by key, and the title screen and each
# key again with the CPU slowed down 4 times (CDP throttling). A measurement to record, not a test.
# Usage: bench/web_page.sh [WEB_BUILD] [VELMARIN-REPLAY] [RUNS]
#        (default: build-web, build/app/velmarin-replay, 11; scripts/build-web builds the page)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web_build=$(cd "${1:-$root/build-web}" && pwd)
replay=${2:-$root/build/app/velmarin-replay}
runs=${3:-11}
tests=$root/web/tests

[ -f "$web_build/site/velmarin.wasm" ] || { echo "web_page: no page in $web_build (scripts/build-web)" >&2; exit 1; }
[ -x "$replay" ] || { echo "web_page: no program at $replay (build it first)" >&2; exit 1; }
[ -d "$tests/node_modules/puppeteer-core" ] || { echo "web_page: run scripts/install-deps" >&2; exit 1; }

wasm=$web_build/site/velmarin.wasm
wasm_bytes=$(stat -c %s "$wasm")
wasm_gzipped=$(gzip -9 -c "$wasm" | wc -c)
echo "wasm: $wasm_bytes bytes, $wasm_gzipped gzipped (gzip -9)"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web_build/site" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  sleep 0.1
done
node "$tests/page_bench.mjs" "http://127.0.0.1:$port/index.html" "$web_build/velmarin.html" "$replay" \
  "${VELMARIN_CHROMIUM:-$(command -v chromium)}" "$runs" "$wasm_bytes" "$wasm_gzipped"
