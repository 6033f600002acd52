#!/usr/bin/env bash
# Builds the Windows game and the tests whose code differs by system
# (tools/build-windows.sh) and runs them under wine with the headless screen
# scripts and the story checks; then plays the zip as a player gets it,
# unpacked into "Spiele Zoë ₱" and started without options by the user
# "Zoë₱", and prints the time to the first frame and the peak memory beside
# Linux's.
set -euo pipefail
source "$(dirname "$0")/cross-env.sh"
cd "$ROOT"
"$ROOT/tools/build-windows.sh"
start_wineserver
WORK="$(mktemp -d -t quillmoor-wine.XXXXXX)"
trap 'stop_wineserver; rm -rf "$WORK"' EXIT
# Wine has no sound card here; SDL's dummy driver stands in.
export SDL_AUDIODRIVER=dummy
# Wine's recycle bin is the Linux desktop trash under XDG_DATA_HOME: the
# tests' files go to a trash of their own, never the user's.
mkdir -p "$WORK/xdg"
# Under a loaded machine wine now and then fails to start a test program at
# all (the test "fails" in a hundredth of a second with no output of its
# own); such a test is run again, up to three times. A real failure fails
# every time.
suite_start=$SECONDS
XDG_DATA_HOME="$WORK/xdg" ctest --test-dir "$WINDOWS_BUILD" --output-on-failure --timeout 300 \
  --repeat until-pass:3 -j "${QM_JOBS:-$(nproc)}" </dev/null
echo "test-windows: the suite ran in $((SECONDS - suite_start)) s"

# The zip as a player meets it: unpacked into a folder named beyond ASCII
# and started without --user-dir, so the user folder, the picture cache and
# the log are the system's own, under the profile of "Zoë₱". The scene
# pictures must be drawn (the script checks), the files must land where
# Windows keeps them, and nothing may be reported unreadable.
INSTALL="$WORK/Spiele Zoë ₱"
mkdir -p "$INSTALL"
unzip -q "$ROOT/dist/quillmoor-windows.zip" -d "$INSTALL"
PROFILE="$WINEPREFIX/drive_c/users/$USER"
[ -d "$PROFILE" ] || { echo "test-windows: wine made no profile folder $PROFILE" >&2; exit 1; }
USER_FOLDER="$PROFILE/AppData/Roaming/Quillmoor"
CACHE_FOLDER="$PROFILE/AppData/Local/Quillmoor/cache/pictures"
rm -rf "$USER_FOLDER" "$PROFILE/AppData/Local/Quillmoor"
installed_ok=1
(cd "$INSTALL/quillmoor-windows" && QM_SCREENSHOT_DIR="$WORK/shots" wine ./quillmoor.exe --headless \
  --script "$ROOT/tests/scripts/art_on_screen.qms" </dev/null >"$WORK/installed.log" 2>&1) || installed_ok=0
tr -d '\r' <"$WORK/installed.log" >"$WORK/installed.txt"
if grep -q "cannot be read\|cannot be opened\|terminate called" "$WORK/installed.txt"; then installed_ok=0; fi
for need in "$USER_FOLDER/save1.dat" "$USER_FOLDER/quillmoor.log"; do
  [ -s "$need" ] || { echo "test-windows: the installed game left no $need" >&2; installed_ok=0; }
done
compgen -G "$CACHE_FOLDER/*.raster" >/dev/null || {
  echo "test-windows: the installed game kept no picture in its cache $CACHE_FOLDER" >&2
  installed_ok=0
}
if [ "$installed_ok" != 1 ]; then
  echo "test-windows: the game unpacked into \"Spiele Zoë ₱\" and run by \"Zoë₱\" failed; it said:" >&2
  tail -30 "$WORK/installed.txt" >&2
  exit 1
fi
echo "test-windows: the zip unpacked into \"Spiele Zoë ₱\" plays for the user \"Zoë₱\" (saves, log and picture cache in the profile)"

# The same short run on both systems, each printing its own figures.
figures() {
  QM_SCREENSHOT_DIR="$WORK/figures" QM_STARTUP_FIGURES=1 "$@" --headless --user-dir "$WORK/figures-user" \
    --fresh-user-dir --script "$ROOT/tests/scripts/first_screen.qms" </dev/null 2>/dev/null | tr -d '\r' |
    sed -n 's/^startup: //p'
}
cmake --build "$HOST_BUILD" --target quillmoor >/dev/null
echo "startup figures (first frame from process start; peak memory of the process):"
echo "  linux headless:      $(figures "$HOST_BUILD/quillmoor")"
echo "  windows under wine:  $(figures wine "$WINDOWS_BUILD/quillmoor.exe")"
