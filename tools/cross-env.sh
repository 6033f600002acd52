# Sourced by the Windows and web scripts: where the cross prefixes and the
# host build are, and a quiet, private wine.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HOST_BUILD="${QM_HOST_BUILD:-$ROOT/build}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: the game needs neither, and their installers would ask.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEPREFIX="${WINEPREFIX:-$ROOT/build-windows/wine}"
export WINEARCH=win64
# Debian's emscripten finds its JavaScript helpers through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"

# The generators run on this machine: a host build provides them.
ensure_host_build() {
  if [ ! -x "$HOST_BUILD/tools/gen_click" ] || [ ! -x "$HOST_BUILD/tools/gen_music" ]; then
    echo "cross: building the generators on the host first ($HOST_BUILD)"
    cmake -S "$ROOT" -B "$HOST_BUILD" -G Ninja -DQM_WERROR=ON >/dev/null
  fi
  cmake --build "$HOST_BUILD" --target gen_click gen_music >/dev/null
}

# Starts wine's server for the whole run, its output kept away from ours:
# a server that inherits ctest's pipes keeps ctest waiting forever.
start_wineserver() {
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1 </dev/null || true
  fi
  wineserver -p >/dev/null 2>&1 </dev/null &
  disown || true
}

stop_wineserver() { wineserver -k >/dev/null 2>&1 </dev/null || true; }
