#!/usr/bin/env bash
# scripts/xvfb.sh: each server started is one of our own, on a display no
# other server holds, of this network namespace or another (as the lab's
# are); a server that fails, hangs or names a display it does not serve is
# an error with the reason, and is not left running; stop_xvfb ends them.
# Skipped (77) without Xvfb.
set -uo pipefail
readonly kSkipped=77
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool"; exit $kSkipped; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vaz-xvfb-test.XXXXXX")
export VAZ_XVFB_START_SECONDS=2
# shellcheck source=scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
other_pid=""
trap 'stop_xvfb; [ -z "$other_pid" ] || kill "$other_pid" 2>/dev/null; rm -rf "$work"' EXIT

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
alive() { kill -0 "$1" 2>/dev/null && echo yes || echo no; }
socket_of() { [ -S "/tmp/.X11-unix/X${1#:}" ] && echo there || echo gone; }

# A server of another network namespace, as the lab's are: its socket file
# is all this namespace sees of it.
other=""
if unshare -rn true 2>/dev/null; then
  mkfifo "$work/other"
  # shellcheck disable=SC2016 # expanded by the shell in the other namespace
  unshare -rn bash -c '. "$1"; trap stop_xvfb EXIT; start_xvfb d -screen 0 320x240x24 && echo "$d"; sleep 60' \
    other "$root/scripts/xvfb.sh" >"$work/other" 2>/dev/null &
  other_pid=$!
  read -r -t 10 other <"$work/other"
fi

first="" second=""
start_xvfb first -screen 0 320x240x24
check "a server starts" 0 $?
start_xvfb second -screen 0 320x240x24
check "a second one starts beside it" 0 $?
check "on a display of its own" yes "$([ -n "$second" ] && [ "$first" != "$second" ] && echo yes)"
check "which answers" 0 "$(DISPLAY=$second xdpyinfo >/dev/null 2>&1; echo $?)"
if [ -n "$other" ]; then
  check "neither takes the display of a server in another namespace" yes \
    "$([ "$first" != "$other" ] && [ "$second" != "$other" ] && echo yes)"
  check "whose socket file stays" there "$(socket_of "$other")"
else
  echo "skip no second network namespace to be had (unshare -rn)"
fi

failed="unset"
start_xvfb failed -screen 0 no-such-size 2>"$work/failed.err"
check "a server that cannot start is an error" 1 $?
check "that names no display" "" "$failed"
check "and gives Xvfb's reason" yes "$(grep -q 'no-such-size' "$work/failed.err" && echo yes)"

# Stand-ins for Xvfb: one that never names its display, one that names it
# but serves nothing.
mkdir "$work/silent" "$work/liar"
printf '#!/bin/sh\nexec sleep 60\n' >"$work/silent/Xvfb"
# shellcheck disable=SC2016 # expanded by the stand-in when it runs
printf '#!/bin/sh\necho "${1#:}" >&3\nexec sleep 60\n' >"$work/liar/Xvfb"
chmod +x "$work/silent/Xvfb" "$work/liar/Xvfb"
PATH=$work/silent:$PATH start_xvfb hung 2>"$work/hung.err"
check "a server that names no display in time is an error" 1 $?
check "with the reason" yes "$(grep -q 'named no display within 2 s' "$work/hung.err" && echo yes)"
check "and is ended" no "$(alive "${xvfb_pids[-1]}")"
PATH=$work/liar:$PATH start_xvfb named 2>"$work/named.err"
check "a server that names a display it does not serve is an error" 1 $?
check "with the reason" yes "$(grep -q 'which does not answer' "$work/named.err" && echo yes)"
check "and is ended" no "$(alive "${xvfb_pids[-1]}")"

servers=("${xvfb_pids[@]}")
stop_xvfb
check "stop_xvfb ends the servers" "no no" "$(alive "${servers[0]}") $(alive "${servers[1]}")"
check "and they remove their socket files" "gone gone" "$(socket_of "$first") $(socket_of "$second")"
[ -z "$other" ] || check "the other namespace's server keeps its socket file" there "$(socket_of "$other")"

[ $failures -eq 0 ]
