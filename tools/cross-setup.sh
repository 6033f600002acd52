#!/usr/bin/env bash
# Builds the libraries the Windows and web builds link against, from Debian's
# own source packages of the very versions the Linux build uses:
#
#   tools/cross-setup.sh [DIR] [windows|web ...]
#   tools/cross-setup.sh --prefix windows|web [DIR]   (only prints the folder)
#
# Each platform gets a prefix DIR/<platform>-<key>, where the key names the
# library, compiler and recipe versions: a machine that already has that
# prefix skips the build, and a version change builds a new one beside the
# old. DIR defaults to $QM_CROSS_DIR, else /var/cache/quillmoor-cross when
# that can be written, else ~/.cache/quillmoor-cross; never inside the clone.
#
# Only what the game uses is built: video, audio, events and timers of SDL;
# PNG and SVG pictures (stb_image, nanosvg, miniz for saving); TrueType text
# without HarfBuzz; WAV, MP3 (dr_mp3) and Ogg (stb_vorbis) sound.
#
# The sources come through apt with a private configuration (its own source
# list, lists and download folder under DIR), made from the machine's own
# entries turned into deb-src ones, so the machine's apt setup is untouched.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

# Bump when the way a prefix is built changes, so old prefixes are not reused.
RECIPE=3

default_dir() {
  if [ -n "${QM_CROSS_DIR:-}" ]; then echo "$QM_CROSS_DIR"; return; fi
  if mkdir -p /var/cache/quillmoor-cross 2>/dev/null && [ -w /var/cache/quillmoor-cross ]; then
    echo /var/cache/quillmoor-cross
  else
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/quillmoor-cross"
  fi
}

src_version() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

# The Debian source packages, taken at the versions of the host's -dev packages.
SOURCES=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfreetype-dev)

# The compiler's version, read whole before it is parsed: a pipe that closes
# early would make the answer depend on timing (and on emcc's first-run notes).
tool_version() {
  local text=""
  case "$1" in
    windows) text="$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null)" || true ;;
    web)
      text="$(emcc --version 2>/dev/null)" || true
      text="$(printf '%s\n' "$text" | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -n 1)" || true
      ;;
  esac
  echo "${text:-none}"
}

prefix_key() {
  local text="recipe=$RECIPE tool=$(tool_version "$1")"
  for p in "${SOURCES[@]}" libmsgpack-cxx-dev googletest; do text+=" $(src_version "$p")"; done
  echo "$text" | sha256sum | cut -c1-12
}

if [ "${1:-}" = "--prefix" ]; then
  platform="${2:?--prefix needs windows or web}"
  dir="${3:-$(default_dir)}"
  echo "$dir/$platform-$(prefix_key "$platform")"
  exit 0
fi

DIR="$(default_dir)"
if [ $# -gt 0 ] && [ "$1" != windows ] && [ "$1" != web ]; then DIR="$1"; shift; fi
PLATFORMS=("$@")
[ ${#PLATFORMS[@]} -gt 0 ] || PLATFORMS=(windows web)
mkdir -p "$DIR"
DIR="$(cd "$DIR" && pwd)"
JOBS="${QM_JOBS:-$(nproc)}"

for p in "${SOURCES[@]}" libmsgpack-cxx-dev googletest; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || {
    echo "cross-setup: $p is not installed; run tools/setup.sh first" >&2
    exit 1
  }
done

# --- the sources, through a private apt configuration ---
fetch_sources() {
  local apt="$DIR/apt" stamp
  stamp="$DIR/src/.fetched-$(for p in "${SOURCES[@]}"; do src_version "$p"; done | sha256sum | cut -c1-12)"
  [ -f "$stamp" ] && return 0
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/archives/partial" "$DIR/src"
  : >"$apt/sources.list"
  rm -f "$apt/sources.list.d/"*
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
  done
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::Archives=$apt/archives"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root")
  echo "cross-setup: fetching Debian's sources of the SDL family"
  apt-get "${opts[@]}" update -qq
  local wanted=()
  for p in "${SOURCES[@]}"; do wanted+=("$(src_version "$p")"); done
  (cd "$DIR/src" && apt-get "${opts[@]}" source -qq --download-only "${wanted[@]}")
  touch "$stamp"
}

# Unpacks one source package (with Debian's patches) into a fresh folder.
unpack() {
  local pkg="$1" name ver dsc out
  name="$(dpkg-query -W -f='${source:Package}' "$pkg")"
  ver="$(dpkg-query -W -f='${source:Version}' "$pkg")"
  dsc="$DIR/src/${name}_${ver#*:}.dsc"
  out="$WORK/$name"
  rm -rf "$out"
  dpkg-source --no-check -x "$dsc" "$out" >/dev/null
  echo "$out"
}

cmake_build() {
  # cmake_build SOURCE BUILD ARGS...
  local src="$1" build="$2"
  shift 2
  "${CONFIGURE[@]}" -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" "$@" >"$build.log" 2>&1 ||
    { tail -40 "$build.log" >&2; return 1; }
  cmake --build "$build" -j "$JOBS" >>"$build.log" 2>&1 || { tail -40 "$build.log" >&2; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -40 "$build.log" >&2; return 1; }
}

# write_pc NAME PRIVATE-REQUIRES LIBS: a pkg-config file unless one was installed.
write_pc() {
  local pc="$PREFIX/lib/pkgconfig/$1.pc"
  [ -f "$pc" ] && return 0
  cat >"$pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1, built by tools/cross-setup.sh
Version: 0
Requires: sdl2
Requires.private: $2
Libs: -L\${libdir} $3
Cflags: -I\${includedir}/SDL2
PC
}

build_prefix() {
  local platform="$1"
  PREFIX="$DIR/$platform-$(prefix_key "$platform")"
  if [ -f "$PREFIX/.complete" ]; then
    echo "cross-setup: $platform libraries already built in $PREFIX"
    return 0
  fi
  local started=$SECONDS
  echo "cross-setup: building the $platform libraries into $PREFIX"
  rm -rf "$PREFIX"
  WORK="$DIR/work-$platform"
  rm -rf "$WORK"
  mkdir -p "$WORK" "$PREFIX/include"
  export QM_CROSS_PREFIX="$PREFIX"

  local shared common sdl_extra=() ttf_extra=()
  case "$platform" in
    windows)
      CONFIGURE=(cmake -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/cross/windows.cmake")
      shared=ON
      sdl_extra=(-DSDL_DIRECTX=ON -DSDL_RENDER_D3D=ON -DSDL_WASAPI=ON -DSDL_XINPUT=OFF)
      ;;
    web)
      command -v emcmake >/dev/null || { echo "cross-setup: emscripten is missing (tools/setup.sh --cross)" >&2; return 1; }
      # Debian's emscripten finds its JavaScript helpers through NODE_PATH.
      export NODE_PATH="${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}"
      CONFIGURE=(emcmake cmake -DCMAKE_FIND_ROOT_PATH="$PREFIX")
      shared=OFF
      sdl_extra=(-DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_OPENGL=OFF)
      ;;
  esac
  common=(-DBUILD_SHARED_LIBS=$shared -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

  local freetype sdl image ttf mixer
  freetype="$(unpack libfreetype-dev)"
  # Inside SDL2_ttf's library, so the DLL needs no FreeType of its own.
  cmake_build "$freetype" "$WORK/build-freetype" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON

  sdl="$(unpack libsdl2-dev)"
  cmake_build "$sdl" "$WORK/build-sdl" -DSDL_SHARED=$shared -DSDL_STATIC=$([ $shared = ON ] && echo OFF || echo ON) \
    -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_CCACHE=OFF -DSDL_WERROR=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
    -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF -DSDL_DISKAUDIO=OFF -DSDL_LOCALE=OFF \
    "${sdl_extra[@]}"

  image="$(unpack libsdl2-image-dev)"
  cmake_build "$image" "$WORK/build-image" "${common[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_BMP=ON

  ttf="$(unpack libsdl2-ttf-dev)"
  cmake_build "$ttf" "$WORK/build-ttf" "${common[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF "${ttf_extra[@]}"

  mixer="$(unpack libsdl2-mixer-dev)"
  cmake_build "$mixer" "$WORK/build-mixer" "${common[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

  # The satellites install no pkg-config files when built static; the game's
  # build finds the whole family through pkg-config, so they are written here.
  write_pc SDL2_image "" "-lSDL2_image"
  write_pc SDL2_ttf "freetype2" "-lSDL2_ttf"
  write_pc SDL2_mixer "" "-lSDL2_mixer"

  # MessagePack is headers only: the host's copy serves every platform.
  cp -r /usr/include/msgpack /usr/include/msgpack.hpp "$PREFIX/include/"

  if [ "$platform" = windows ]; then
    # The unit tests run under wine: GoogleTest built for Windows from
    # Debian's copy of its sources.
    cmake_build /usr/src/googletest "$WORK/build-gtest" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
      -Dgtest_force_shared_crt=ON -DCMAKE_CXX_FLAGS="-static-libgcc -static-libstdc++"
  fi

  rm -rf "$WORK"
  date -u +%FT%TZ >"$PREFIX/.complete"
  echo "cross-setup: $platform libraries built in $((SECONDS - started)) s"
}

fetch_sources
for platform in "${PLATFORMS[@]}"; do build_prefix "$platform"; done
