#!/usr/bin/env bash
# Installs what Quillmoor needs to build, test and run on Debian 12.
# Idempotent: when every package is already there it only checks and returns.
#   tools/setup.sh           what the Linux build and tests need
#   tools/setup.sh --cross   also the Windows and web builds' tools
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libmsgpack-cxx-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-dkg-handwriting fonts-opendyslexic
  libspeechd-dev libespeak-ng-dev speech-dispatcher speech-dispatcher-espeak-ng
  librsvg2-bin
  lame
  xvfb xauth
)
if [ "${1:-}" = "--cross" ]; then
  PACKAGES+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    wine wine64 googletest dpkg-dev zip unzip
    emscripten chromium python3
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp -t quillmoor-setup.XXXXXX)
if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: apt-get failed; the log above says why" >&2
  exit 1
fi
rm -f "$log"
echo "setup: done"
