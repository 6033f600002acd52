#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UBSan, once with
# GCC and once with clang, each in a build folder of its own
# (build-asan-gcc, build-asan-clang), and runs the whole suite in each. Slow;
# not part of CI. Any sanitizer report fails the run.
#
#   tools/test-sanitizers.sh            both compilers
#   tools/test-sanitizers.sh gcc        only one (gcc or clang)
#   JOBS=4 tools/test-sanitizers.sh     fewer parallel jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

jobs="${JOBS:-$(nproc)}"
compilers=("$@")
[ ${#compilers[@]} -eq 0 ] && compilers=(gcc clang)

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The system's own libraries (fontconfig, the sound drivers) keep memory for
# the life of the process; only our leaks count.
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan-suppressions.txt"

status=0
for compiler in "${compilers[@]}"; do
  case "$compiler" in
    gcc) cc=gcc; cxx=g++ ;;
    clang) cc=clang; cxx=clang++ ;;
    *) echo "test-sanitizers: unknown compiler $compiler (use gcc or clang)" >&2; exit 2 ;;
  esac
  dir="build-asan-$compiler"
  echo "== $compiler: building in $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $compiler: running the suite"
  if ! ctest --test-dir "$dir" --output-on-failure -j "$jobs"; then
    echo "== $compiler: the suite failed under the sanitizers" >&2
    status=1
  fi
done
exit $status
