#!/usr/bin/env bash
# Installs what is missing, builds the game and launches it.
# Extra arguments go to the game (for example --user-dir /tmp/qm).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quillmoor
exec ./build/quillmoor "$@"
