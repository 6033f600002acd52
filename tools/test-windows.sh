#!/usr/bin/env bash
# Builds the Windows game and its tests (tools/build-windows.sh) and runs the
# whole unit suite and the headless screen scripts under wine, then prints
# the time to the first frame and the peak memory beside Linux's.
set -euo pipefail
source "$(dirname "$0")/cross-env.sh"
cd "$ROOT"
"$ROOT/tools/build-windows.sh"
start_wineserver
trap stop_wineserver EXIT
# Wine has no sound card here; SDL's dummy driver stands in.
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$ROOT/build-windows" --output-on-failure -j "${QM_JOBS:-$(nproc)}" </dev/null
"$ROOT/tools/startup-figures.sh" windows
