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
# Wine's recycle bin is the Linux desktop trash under XDG_DATA_HOME: the
# tests' files go to a trash of their own, never the user's.
TEST_XDG="$(mktemp -d -t quillmoor-wine-xdg.XXXXXX)"
# Under a loaded machine wine now and then fails to start a test program at
# all (the test "fails" in a hundredth of a second with no output of its
# own); such a test is run again, up to three times. A real failure fails
# every time.
XDG_DATA_HOME="$TEST_XDG" ctest --test-dir "$ROOT/build-windows" --output-on-failure --timeout 300 \
  --repeat until-pass:3 -j "${QM_JOBS:-$(nproc)}" </dev/null
rm -rf "$TEST_XDG"

# The same short run on both systems, each printing its own figures.
WORK="$(mktemp -d -t quillmoor-figures.XXXXXX)"
figures() {
  QM_SCREENSHOT_DIR="$WORK" QM_STARTUP_FIGURES=1 "$@" --headless --user-dir "$WORK/user" --fresh-user-dir \
    --script "$ROOT/tests/scripts/first_screen.qms" </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/^startup: //p'
}
cmake --build "$HOST_BUILD" --target quillmoor >/dev/null
echo "startup figures (first frame from process start; peak memory of the process):"
echo "  linux headless:      $(figures "$HOST_BUILD/quillmoor")"
echo "  windows under wine:  $(figures wine "$ROOT/build-windows/quillmoor.exe")"
rm -rf "$WORK"
