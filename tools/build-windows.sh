#!/usr/bin/env bash
# Builds the game for 64-bit Windows and packs dist/quillmoor-windows.zip:
# quillmoor.exe, the SDL DLLs and data/. The C++ runtime is linked in, so
# nothing else is needed on the player's machine.
#   tools/build-windows.sh            the game, the tests and the zip
# The build is the one players get (Release, without debug information),
# in a folder named beyond ASCII ("Spiele Zoë ₱"), so every test under wine
# runs the way a game unpacked there runs. Only the tests whose code differs
# by system are built (QM_WINDOWS_TEST_AREAS, folders of tests/; "all"
# builds every one); the screen scripts and story checks need only the game.
set -euo pipefail
source "$(dirname "$0")/cross-env.sh"
cd "$ROOT"
"$ROOT/tools/cross-setup.sh" windows
export QM_CROSS_PREFIX="$("$ROOT/tools/cross-setup.sh" --prefix windows)"
PREFIX="$QM_CROSS_PREFIX"
ensure_host_build
start_wineserver
trap stop_wineserver EXIT

BUILD="$WINDOWS_BUILD"
areas="${QM_WINDOWS_TEST_AREAS:-platform;values;services;controls}"
[ "$areas" = all ] && areas=""
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DQM_WERROR=ON -DQM_TEST_AREAS="$areas" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/cross/windows.cmake" -DQM_CROSS_PREFIX="$PREFIX" \
  -DQM_HOST_BUILD="$HOST_BUILD" -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
compile_start=$SECONDS
cmake --build "$BUILD" -j "${QM_JOBS:-$(nproc)}"
echo "build-windows: the game and its tests built in $((SECONDS - compile_start)) s"

STAGE="$ROOT/dist/quillmoor-windows"
rm -rf "$STAGE" "$ROOT/dist/quillmoor-windows.zip"
mkdir -p "$STAGE"
cp "$BUILD/quillmoor.exe" "$PREFIX"/bin/*.dll "$STAGE/"
# The DLLs' debug sections help nobody on a player's machine.
x86_64-w64-mingw32-strip "$STAGE"/*.exe "$STAGE"/*.dll
cp -r "$BUILD/data" "$STAGE/data"
# The developer screens' pictures: the shipped game never opens those screens.
rm -rf "$STAGE/data/debug"
# Only Windows' own DLLs and the SDL family may be needed.
imports="$(x86_64-w64-mingw32-objdump -p "$STAGE/quillmoor.exe" | sed -nE 's/^\s*DLL Name: (.*)$/\1/p')"
for dll in $imports; do
  case "${dll,,}" in
    sdl2*.dll | kernel32.dll | user32.dll | shell32.dll | msvcrt.dll | psapi.dll | advapi32.dll | ole32.dll) ;;
    api-ms-win-*) ;;
    *) echo "build-windows: quillmoor.exe needs $dll, which the zip does not carry" >&2; exit 1 ;;
  esac
done
(cd "$ROOT/dist" && zip -qr quillmoor-windows.zip quillmoor-windows)
echo "build-windows: $(du -h "$ROOT/dist/quillmoor-windows.zip" | cut -f1) dist/quillmoor-windows.zip"
