# Sourced by the Windows and web scripts: where the cross prefixes and the
# host build are, and a quiet, private wine.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HOST_BUILD="${QM_HOST_BUILD:-$ROOT/build}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: the game needs neither, and their installers would ask.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# The Windows build and its wine live side by side in build-windows/. The
# build's folder and the wine user are named beyond ASCII, as a player's
# may be: every test under wine then runs from "Spiele Zoë ₱" with its
# profile, temporary and application data folders under "Zoë₱".
WINDOWS_BUILD="${QM_WINDOWS_BUILD:-$ROOT/build-windows/Spiele Zoë ₱}"
export WINEPREFIX="${WINEPREFIX:-$ROOT/build-windows/wine-zoe}"
export WINEARCH=win64
# Wine names the profile after the user who made the prefix, and finds it
# by the same name later.
export USER="Zoë₱" LOGNAME="Zoë₱"
# Debian's emscripten finds its JavaScript helpers through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"

# The generators run on this machine: a host build provides them.
ensure_host_build() {
  if [ ! -f "$HOST_BUILD/build.ninja" ]; then
    echo "cross: configuring the host build for its generators ($HOST_BUILD)"
    cmake -S "$ROOT" -B "$HOST_BUILD" -G Ninja -DQM_WERROR=ON >/dev/null
  fi
  cmake --build "$HOST_BUILD" --target qm_generators >/dev/null
}

# Starts wine's server and its helper programs (services.exe and the like)
# for the whole run, their output kept away from ours: a wine process that
# inherits a test's pipes outlives the test, and ctest waits for it forever.
start_wineserver() {
  mkdir -p "$WINEPREFIX"
  wineserver -p >/dev/null 2>&1 </dev/null &
  disown || true
  wineboot >/dev/null 2>&1 </dev/null || true
}

stop_wineserver() { wineserver -k >/dev/null 2>&1 </dev/null || true; }
