#!/usr/bin/env bash
# The smoke test's cleanup against a browser that will not let go: a fake
# browser whose helper keeps writing into its profile after it is told to
# stop (as chromium's do), and one that ignores the request altogether.
# The cleanup must remove the profile and keep the run's status: 0 stays 0,
# 1 stays 1.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d -t quillmoor-cleanup-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0

# A fake browser in a process group of its own; its helper writes files into
# the profile and goes on for a second after TERM (or forever when stubborn).
start_browser() {
  local profile=$1 stubborn=$2
  mkdir -p "$profile"
  setsid bash -c '
    profile=$1 stubborn=$2
    helper() {
      if [ "$stubborn" = 1 ]; then trap "" TERM; else trap "end=\$((SECONDS + 1))" TERM; fi
      end=""
      i=0
      while [ -z "$end" ] || [ "$SECONDS" -lt "$end" ]; do
        mkdir -p "$profile/Cache/$i" && echo x >"$profile/Cache/$i/data" 2>/dev/null
        i=$(( (i + 1) % 50 ))
        sleep 0.01
      done
    }
    helper --user-data-dir="$profile" &
    wait
  ' fake-browser "$profile" "$stubborn" </dev/null >/dev/null 2>&1 &
  echo $!
}

check() {
  local name=$1 status=$2 stubborn=$3
  local profile="$work/$name/profile"
  local pid
  pid="$(start_browser "$profile" "$stubborn")"
  sleep 0.3
  local got=0
  (source "$here/cleanup.sh"; cleanup_keeping_status "$status" "$pid" -- "$work/$name") 2>"$work/$name.err" || got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $name: the cleanup turned status $status into $got"; cat "$work/$name.err"; failures=$((failures + 1))
  elif [ -e "$work/$name" ]; then
    echo "FAIL $name: the profile is still there"; failures=$((failures + 1))
  else
    echo "ok   $name: status $status kept, profile removed"
  fi
}

check passing_run_with_busy_helper 0 0
check failing_run_with_busy_helper 1 0
check passing_run_with_stubborn_helper 0 1
[ "$failures" = 0 ]
