# shellcheck shell=bash
# Sourced by the scripts that draw on a private X display (Xvfb).
#
# A fixed display number is not ours to take: another server may hold it,
# and a script that does not notice its own Xvfb failing would go on to
# click and photograph that other server's windows. So each server gets a
# number no server holds, and tells through a pipe (-displayfd) when it
# accepts connections there; a server that ends or says nothing in time is
# an error, and what it printed is shown.
#
# The number is chosen here rather than by Xvfb itself: left to choose, Xvfb
# sees only the servers of its own network namespace, and inside the lab it
# would take the number of the desktop's display, replacing (and on leaving
# removing) that server's socket file in /tmp/.X11-unix. Every server, of
# whatever namespace, shows there or in its lock file.
#
#   start_xvfb VAR [XVFB-OPTIONS...]   sets VAR to the display (":N"), or
#                                      says why not and returns 1
#   stop_xvfb                          ends every server start_xvfb started;
#                                      for the caller's EXIT trap

# How long a server has to name its display; VAZ_XVFB_START_SECONDS for a
# slow machine.
readonly kXvfbStartSeconds=${VAZ_XVFB_START_SECONDS:-20}

xvfb_pids=()

# shellcheck disable=SC2034 # display_out is the caller's variable
start_xvfb() {
  local -n display_out=$1
  shift
  local script=${0##*/} dir number="" pid
  display_out=""
  dir=$(mktemp -d "${TMPDIR:-/tmp}/vaz-xvfb.XXXXXX") || return 1
  mkfifo "$dir/display" || { rm -rf "$dir"; return 1; }
  local wanted=0
  while [ -e "/tmp/.X$wanted-lock" ] || [ -e "/tmp/.X11-unix/X$wanted" ]; do
    wanted=$((wanted + 1))
  done
  Xvfb ":$wanted" -displayfd 3 -nolisten tcp "$@" 3>"$dir/display" </dev/null >/dev/null \
    2>"$dir/errors" &
  pid=$!
  xvfb_pids+=("$pid")
  # The pipe opens once both ends are there; it reads end-of-file at once
  # when Xvfb ends (or never starts) without writing a number, and times out
  # when it hangs.
  local read_status=0 problem=""
  read -r -t "$kXvfbStartSeconds" number <"$dir/display" || read_status=$?
  if [ "$read_status" -gt 128 ]; then
    problem="Xvfb named no display within $kXvfbStartSeconds s"
  elif [ "$number" != "$wanted" ]; then
    problem="Xvfb did not start on :$wanted: $(tail -n 5 "$dir/errors")"
  elif ! DISPLAY=:$number xdpyinfo >/dev/null 2>&1; then
    problem="Xvfb named display :$number, which does not answer: $(tail -n 5 "$dir/errors")"
  fi
  if [ -n "$problem" ]; then
    echo "$script: $problem" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rm -rf "$dir"
    return 1
  fi
  rm -rf "$dir"
  display_out=:$number
}

stop_xvfb() {
  local pid
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null || continue
    # Given the time to remove its lock file and socket.
    wait "$pid" 2>/dev/null
  done
  xvfb_pids=()
  return 0
}
