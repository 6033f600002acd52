#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test: unit tests, headless screen scripts, the story check and the fuzz
# smoke run. Then builds the game as players get it (Release, whose optimiser
# warns of things the other build never sees) and plays its first screen.
# QM_BUILD_TYPE=Release (as CI sets it) builds and tests everything as
# players get it in the one build, without debug information.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${QM_BUILD_TYPE:-RelWithDebInfo}" -DQM_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
[ "${QM_BUILD_TYPE:-}" = Release ] && exit 0
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_WERROR=ON >/dev/null
cmake --build build-release --target quillmoor
build-release/quillmoor --check-story >/dev/null
QM_SCREENSHOT_DIR=build-release/screenshots build-release/quillmoor --headless --user-dir build-release/test-user \
  --fresh-user-dir --script tests/scripts/first_screen.qms >/dev/null
