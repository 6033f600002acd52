#!/usr/bin/env bash
# Builds the game for the browser into dist/web/: index.html, quillmoor.js,
# quillmoor.wasm and quillmoor.data (the resource folder). Any static web
# server can serve the folder; tools/test-web.sh does so on 127.0.0.1.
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
cmake --build "$BUILD" -j "${QM_JOBS:-$(nproc)}" --target quillmoor

OUT="$ROOT/dist/web"
rm -rf "$OUT"
mkdir -p "$OUT"
cp "$BUILD/index.html" "$BUILD/quillmoor.js" "$BUILD/quillmoor.wasm" "$BUILD/quillmoor.data" "$OUT/"
echo "build-web: dist/web/ ($(du -sh "$OUT" | cut -f1))"
