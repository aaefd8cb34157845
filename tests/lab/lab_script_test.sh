#!/usr/bin/env bash
# scripts/lab itself: a command that ignores SIGTERM is killed and the lab's
# namespaces go all the same; a program run by the lab's command stops on
# SIGINT, and Ctrl-C (SIGINT to the lab's process group) ends the lab and
# removes it; under sudo the command and the simulator run
# as the invoking user (here "nobody", as sudo would name it), with --as-root
# as root. Skipped (77) without root. CTest sets VAZ_SIM.
set -uo pipefail
readonly kSkipped=77
root=$(cd "$(dirname "$0")/../.." && pwd)
lab=$root/scripts/lab
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: the lab needs root"; exit $kSkipped; }
[ -x "${VAZ_SIM:-}" ] || { echo "SKIPPED: the simulator is not built"; exit $kSkipped; }

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
work=$(mktemp -d /tmp/vaz-lab-script.XXXXXX)
trap 'rm -rf "$work"' EXIT

# A command, and a child of it, that both ignore SIGTERM.
"$lab" run -- bash -c 'trap "" TERM; (trap "" TERM; exec sleep 600) & echo started; sleep 600' \
  >"$work/stubborn.out" 2>/dev/null &
lab_pid=$!
for _ in $(seq 100); do grep -q started "$work/stubborn.out" && break; sleep 0.1; done
check "the stubborn command started" started "$(cat "$work/stubborn.out")"
kill -TERM "$lab_pid"
wait "$lab_pid"
check "the lab ends on SIGTERM" 143 $?
check "its namespaces are gone" "" "$(ip netns list | grep -E "^vaz-[pd]-$lab_pid\\b")"
check "no process of it is left" "" "$(pgrep -f 'exec sleep 600|^sleep 600$')"

# A program that the command runs in the foreground, as a lab shell runs
# oscdump, and that takes SIGINT as it comes: it must end by it.
# shellcheck disable=SC2016 # expanded inside the lab
check "a program the command runs ends on SIGINT" 130 \
  "$("$lab" run -- bash -c 'sh -c "kill -INT \$\$; sleep 5"; echo $?' 2>/dev/null)"

# Ctrl-C at the terminal: SIGINT to the lab and its command, one process
# group of their own here (a background job of this script would start
# with SIGINT ignored, as the lab's commands did).
setsid env --default-signal=INT "$lab" run -- sh -c 'echo started; exec sleep 600' \
  >"$work/interrupted.out" 2>/dev/null &
lab_pid=$!
for _ in $(seq 100); do grep -q started "$work/interrupted.out" && break; sleep 0.1; done
check "the interrupted command started" started "$(cat "$work/interrupted.out")"
kill -INT -- "-$lab_pid"
wait "$lab_pid"
check "the lab ends on Ctrl-C" 130 $?
check "and its namespaces are gone" "" "$(ip netns list | grep -E "^vaz-[pd]-$lab_pid\\b")"

nobody=$(id -u nobody)
as_nobody() { SUDO_UID=$nobody SUDO_GID=$(id -g nobody) SUDO_USER=nobody "$@"; }
# shellcheck disable=SC2016 # expanded inside the lab
check "under sudo the command runs as the invoking user" "$nobody" \
  "$(as_nobody "$lab" run -- sh -c 'id -u' 2>/dev/null)"
# shellcheck disable=SC2016
check "and can signal the simulator, which runs as that user too" "yes" \
  "$(as_nobody "$lab" run -- sh -c 'kill -0 "$VAZ_SIM_PID" && echo yes' 2>/dev/null)"
check "--as-root keeps root" 0 "$(as_nobody "$lab" run --as-root -- id -u 2>/dev/null)"
check "run as root without sudo, the command is root's" 0 "$("$lab" run -- id -u 2>/dev/null)"

[ $failures -eq 0 ]
