#!/usr/bin/env bash
# Builds the game for the browser into dist/web/: index.html, favicon.svg,
# quillmoor.js, quillmoor.wasm and quillmoor.data (the resource folder),
# and beside the three large files their gzip forms (NAME.gz) for servers
# that send a file's compressed form when the browser accepts it. Any
# static web server can serve the folder; tools/test-web.sh does so on
# 127.0.0.1.
set -euo pipefail
source "$(dirname "$0")/cross-env.sh"
cd "$ROOT"
"$ROOT/tools/cross-setup.sh" web
export QM_CROSS_PREFIX="$("$ROOT/tools/cross-setup.sh" --prefix web)"
ensure_host_build

BUILD="$ROOT/build-web"
emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_WERROR=ON \
  -DQM_CROSS_PREFIX="$QM_CROSS_PREFIX" -DCMAKE_FIND_ROOT_PATH="$QM_CROSS_PREFIX" \
  -DQM_HOST_BUILD="$HOST_BUILD" >/dev/null
compile_start=$SECONDS
cmake --build "$BUILD" -j "${QM_JOBS:-$(nproc)}" --target quillmoor
echo "build-web: the game built in $((SECONDS - compile_start)) s"

OUT="$ROOT/dist/web"
rm -rf "$OUT"
mkdir -p "$OUT"
cp "$BUILD/index.html" "$BUILD/quillmoor.js" "$BUILD/quillmoor.wasm" "$BUILD/quillmoor.data" \
  "$ROOT/tools/web/favicon.svg" "$OUT/"
big=(quillmoor.js quillmoor.wasm quillmoor.data)
for name in "${big[@]}"; do gzip -9 -n -k "$OUT/$name"; done
mb() { (cd "$OUT" && du -cb "$@") | tail -1 | cut -f1 | awk '{printf "%.1f MB", $1 / 1e6}'; }
echo "build-web: dist/web/ ($(mb index.html favicon.svg "${big[@]}") to download, $(mb index.html favicon.svg \
  "${big[@]/%/.gz}") compressed)"
