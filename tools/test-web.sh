#!/usr/bin/env bash
# The browser smoke test: builds dist/web (tools/build-web.sh), serves it on
# 127.0.0.1, loads it in headless chromium with tests/scripts/first_screen.qms
# passed in the page's address, and checks that the run passes and that the
# first screen looks like Linux's; then opens the page again to find the
# user folder kept in the browser's storage (tools/web/kept_storage.qms).
# The first run ends with Quit: its page must then say that the game has
# ended and offer to start again. The server sends the files' gzip forms,
# and every address the page asks for must be there (the favicon too).
# Prints the start-up figures and the download beside Linux's.
set -euo pipefail
source "$(dirname "$0")/cross-env.sh"
source "$(dirname "$0")/web/cleanup.sh"
cd "$ROOT"
[ "${QM_SKIP_BUILD:-}" = 1 ] || "$ROOT/tools/build-web.sh"

BROWSER="${QM_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$BROWSER" ] || { echo "test-web: no chromium on PATH (set QM_CHROMIUM)" >&2; exit 1; }

# The Linux run of the same script gives the picture to compare with.
LINUX_SHOTS="$(mktemp -d -t quillmoor-web-linux.XXXXXX)"
WORK="$(mktemp -d -t quillmoor-web.XXXXXX)"
# The browser and the server run in process groups of their own, which the
# cleanup ends whole before it removes their folders; whatever the cleanup
# meets, the status is the tests' own.
trap 'cleanup_keeping_status $? "${BROWSER_PID:-}" "${SERVER_PID:-}" -- "$WORK" "$LINUX_SHOTS"' EXIT
cmake --build "$HOST_BUILD" --target quillmoor >/dev/null
linux_line="$(QM_SCREENSHOT_DIR="$LINUX_SHOTS" QM_STARTUP_FIGURES=1 "$HOST_BUILD/quillmoor" --headless \
  --user-dir "$WORK/linux-user" --fresh-user-dir --script "$ROOT/tests/scripts/first_screen.qms" | grep '^startup:' || true)"

mkdir -p "$WORK/site"
cp -r "$ROOT/dist/web/." "$WORK/site/"
cp "$ROOT/tests/scripts/first_screen.qms" "$ROOT/tools/web/kept_storage.qms" "$WORK/site/"
mkdir -p "$WORK/reports"
setsid python3 "$ROOT/tools/web/serve.py" "$WORK/site" "$WORK/reports" "$WORK/port" &
SERVER_PID=$!
for _ in $(seq 100); do [ -s "$WORK/port" ] && break; sleep 0.1; done
PORT="$(cat "$WORK/port")"

flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
  --disable-sync --user-data-dir="$WORK/profile" --window-size=1280,720 --autoplay-policy=no-user-gesture-required)
# Chromium refuses to start as root without this; a player's run never needs it.
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
SITE="http://127.0.0.1:$PORT/index.html"
# The second page is the first one loaded again: only the storage carries over.
setsid "$BROWSER" "${flags[@]}" \
  "$SITE?script=first_screen.qms&report=first&figures=1&then=$(printf '%s' "$SITE?script=kept_storage.qms%26keep=1%26report=kept")" \
  >"$WORK/browser.log" 2>&1 </dev/null &
BROWSER_PID=$!
for _ in $(seq 1200); do [ -s "$WORK/reports/kept.json" ] && break; sleep 0.1; done
for name in first kept; do
  if [ ! -s "$WORK/reports/$name.json" ]; then
    echo "test-web: the page sent no report of the $name run within 120 s; the browser said:" >&2
    tail -20 "$WORK/browser.log" >&2
    exit 1
  fi
done
mkdir -p "$ROOT/dist/web-test"
python3 "$ROOT/tools/web/check_report.py" "$WORK/reports/first.json" "$ROOT/dist/web-test" "$LINUX_SHOTS/first_screen.png"
ended="$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(" / ".join(l.strip() for l in r.get("ended_page","").splitlines() if l.strip()) + " -> " + r.get("start_again",""))' "$WORK/reports/first.json")"
case "$ended" in
  "The game has ended. / Start again -> /index.html") echo "test-web: after Quit the page says the game has ended and links to a new start" ;;
  *) echo "test-web: after Quit the page shows \"$ended\" instead of the ended page with its link" >&2; exit 1 ;;
esac
kept="$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(r["status"]); [print("  page: " + l) for l in r["output"]]' "$WORK/reports/kept.json")"
if [ "${kept%%$'\n'*}" != passed ]; then
  echo "test-web: the page opened again lost the user folder:" >&2
  echo "$kept" >&2
  exit 1
fi
echo "test-web: the page opened again found the user folder kept"
web_line="$(python3 -c 'import json,sys; print("\n".join(l for l in json.load(open(sys.argv[1]))["output"] if l.startswith("startup:")))' "$WORK/reports/first.json")"
page_ms="$(python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print("%.0f %.1f" % (r["page_ms"], r.get("js_heap_bytes",0)/1e6))' "$WORK/reports/first.json")"
echo "startup figures (first frame from process or page start; peak memory of the process or the wasm heap):"
echo "  linux headless:      ${linux_line#startup: }"
echo "  web in chromium:     ${web_line#startup: } (page open ${page_ms%% *} ms, JS heap ${page_ms##* } MB)"
served="$(python3 -c '
import json, sys
s = json.load(open(sys.argv[1]))
print(" ".join(sorted(set(s["missing"]))) + "|%.1f" % (sum(s["bytes"].values()) / 1e6))' "$WORK/reports/served.json")"
if [ -n "${served%%|*}" ]; then
  echo "test-web: the page asked for addresses the site does not have: ${served%%|*}" >&2
  exit 1
fi
plain_mb="$(du -cb "$ROOT"/dist/web/{index.html,favicon.svg,quillmoor.js,quillmoor.wasm,quillmoor.data} | tail -1 |
  awk '{printf "%.1f", $1 / 1e6}')"
echo "download: ${served##*|} MB sent gzip-compressed to open the page (${plain_mb} MB uncompressed)"
echo "3 passed, 0 failed"
