# Sourced by tools/test-web.sh: ending the browser and the server, and
# removing their folders, in a way that never changes the run's status.
# Chromium's helper processes (zygote, renderers, the GPU process) go on
# writing into the profile for a moment after the browser itself is gone;
# removing the profile while they do fails with "Directory not empty".

# The live (not zombie) processes of a process group.
group_alive() {
  ps -e -o pgid=,stat= 2>/dev/null | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}

# Ends every process of the group: politely, then for good. Returns once
# none is left, or after about 15 s with a note.
end_group() {
  local group=$1
  kill -TERM -- "-$group" 2>/dev/null || true
  for _ in $(seq 100); do group_alive "$group" || return 0; sleep 0.1; done
  kill -KILL -- "-$group" 2>/dev/null || true
  for _ in $(seq 50); do group_alive "$group" || return 0; sleep 0.1; done
  echo "cleanup: processes of group $group outlived SIGKILL" >&2
}

# Waits for the processes whose command line names the folder (the
# browser's helpers carry its profile folder) to end, ending them by their
# ids after about 10 s.
end_users_of() {
  local pids
  for _ in $(seq 100); do
    pids="$(pgrep -f -- "$1" 2>/dev/null || true)"
    [ -z "$pids" ] && return 0
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null || true
}

# Removes a folder, trying again while a process that just ended still
# lets go of it; what cannot be removed is left for the system's cleaning
# of temporary files, with a note.
remove_tree() {
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf -- "$1" 2>/dev/null && return 0
    sleep 0.3
  done
  echo "cleanup: could not remove $1; it is left for the system's temporary files cleaning" >&2
}

# cleanup_keeping_status STATUS GROUP... -- DIR...: ends the groups, removes
# the folders and exits with STATUS, whatever went wrong on the way.
cleanup_keeping_status() {
  local status=$1
  shift
  set +e
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    [ -n "$1" ] && end_group "$1"
    shift
  done
  [ "${1:-}" = -- ] && shift
  for dir in "$@"; do
    end_users_of "$dir"
    remove_tree "$dir"
  done
  exit "$status"
}
