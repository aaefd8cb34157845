#!/usr/bin/env bash
# vaz-ctl.exe, the Windows build, under Wine against two simulated switchers
# in the lab: the search, a state read, send-only and acknowledged commands,
# the set-ip refusal, exit codes (a port already taken with Winsock's reason)
# and serve with oscsend and oscdump, stopped by Ctrl-C as a console would.
# Wine runs with a prefix of its own made inside the lab, so its server and
# every socket it opens live in the lab's namespace. Without the lab's rights,
# Wine or the Windows build it exits 77 (skipped). CTest sets VAZ_SIM and
# VAZ_CTL_EXE (scripts/build-windows builds it).
set -uo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/wine-env.sh
. "$root/scripts/wine-env.sh"

if [ "${1:-}" != session ]; then
  [ -x "${VAZ_SIM:-}" ] || { echo "SKIPPED: the simulator is not built"; exit $kSkipped; }
  [ -f "${VAZ_CTL_EXE:-}" ] || { echo "SKIPPED: no vaz-ctl.exe (scripts/build-windows)"; exit $kSkipped; }
  [ -x "$wine" ] || { echo "SKIPPED: Wine missing (scripts/setup installs it)"; exit $kSkipped; }
  for tool in oscsend oscdump; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (scripts/setup installs it)"; exit 1; }
  done
  "$root/scripts/lab" run --devices 2 --sim "--auto-ms 100,200,300" -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  exit $status
fi

# Inside the lab, on the panel side.
work=$(mktemp -d /tmp/vaz-wine-lab.XXXXXX)
wine_prefix "$work/wine-prefix"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  "$wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
"$wine" wineboot --init >/dev/null 2>&1

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
# Windows' console writes CR LF; the checks read lines.
ctl() { "$root/scripts/wine-run" "$VAZ_CTL_EXE" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
field() {  # field DEVICE NAME: the raw value of a state field
  ctl --device "$1" state | awk -v name="$2" '$1 == name { print $2 }'
}
sim_received() { grep -c ' RX ' "$VAZ_SIM_LOG"; }
read -r -a ips <<<"$VAZ_DEVICE_IPS"
read -r -a names <<<"$VAZ_DEVICE_NAMES"

table=$(ctl search)
check "search exits 0" 0 $?
check "search lists two devices under its heading" 3 "$(printf '%s\n' "$table" | wc -l)"
check "second row names the second device" "1 ${names[1]} ${ips[1]}" \
  "$(printf '%s\n' "$table" | awk 'NR == 3 { print $1, $2, $3 }')"
json=$(ctl search --json)
check "JSON carries both addresses" 2 "$(grep -c "\"address\": \"10.77.0.1[12]\"" <<<"$json")"

check "state read of the first device" 1 "$(field 0 pgmCh)"
ctl --device "${names[1]}" pgm 3 >/dev/null
check "pgm 3 exits 0" 0 $?
check "pgm 3 reaches the second device" 3 "$(field 1 pgmCh)"
check "the first device keeps its program" 1 "$(field 0 pgmCh)"
ctl cut >/dev/null
check "cut swaps program and preview" "2 1" "$(field 0 pgmCh) $(field 0 pvwCh)"
out=$(ctl format 1080i50)
check "acknowledged format prints the switcher's answer" "output format now 1080i50" "$out"

received_before=$(sim_received)
ctl set-ip 127.0.0.1 >/dev/null 2>&1
check "an unreachable new address exits 2" 2 $?
ctl pgm 5 >/dev/null 2>&1
check "a bad source exits 2" 2 $?
check "nothing is sent for bad arguments" "$received_before" "$(sim_received)"
ctl --device 7 cut >/dev/null 2>&1
check "an unknown device index exits 1" 1 $?

# Another program holds UDP 7000: exit 5, with Winsock's reason.
"$VAZ_SIM" --log /dev/null &
holder=$!
for _ in $(seq 50); do [ -n "$(ss -Hulpn 'sport = :7000' 2>/dev/null)" ] && break; sleep 0.1; done
err=$(ctl state 2>&1 >/dev/null)
check "state with the port taken exits 5" 5 $?
check "the failure names the port and Winsock's error" 1 \
  "$(grep -c 'UDP port 7000 is held by another program: .*(10048)' <<<"$err")"
kill "$holder"
wait "$holder" 2>/dev/null

# serve with oscsend as the client and oscdump for the feedback.
feedback=$work/feedback.txt log=$work/serve.log
oscdump -L 9001 >"$feedback" 2>&1 &
pids+=($!)
"$root/scripts/wine-run" "$VAZ_CTL_EXE" --device SIM2 serve --feedback 127.0.0.1:9001 \
  --follow=200 2>"$log" &
serve_pid=$!
wait_for() {  # wait_for DESCRIPTION FILE TEXT: ten seconds at most, a bound not a measure
  local i
  for ((i = 0; i < 200; i++)); do
    grep -qF -- "$3" "$2" 2>/dev/null && { echo "ok   $1"; return 0; }
    sleep 0.05
  done
  echo "FAIL $1: no line with [$3] in $2"
  failures=$((failures + 1))
  return 1
}
wait_for "serve announces the switcher online" "$feedback" "/vaz/online i 1"
wait_for "serve feeds back the program" "$feedback" "/vaz/pgm i 3"
# Frames SIM2 received with LEN bytes ending in BYTES, the checksum and AE.
to_sim2() { grep -c " RX .* to=${ips[1]} len=$1 .* $2 [0-9A-F][0-9A-F] [0-9A-F][0-9A-F] AE" "$VAZ_SIM_LOG"; }
sent_once() {  # sent_once DESCRIPTION LEN BYTES BEFORE: one more such frame within ten seconds
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(to_sim2 "$2" "$3")" -gt "$4" ] && break
    sleep 0.05
  done
  sleep 0.3
  check "$1" $(($4 + 1)) "$(to_sim2 "$2" "$3")"
}
before=$(to_sim2 21 "80 04")
oscsend 127.0.0.1 9000 /vaz/pgm i 4
sent_once "an OSC pgm 4 sends its frame to SIM2 once" 21 "80 04" "$before"
wait_for "and is fed back" "$feedback" "/vaz/pgm i 4"
before=$(to_sim2 20 83)
oscsend 127.0.0.1 9000 /vaz/cut T
oscsend 127.0.0.1 9000 /vaz/cut F
sent_once "a button's T cuts, its F (the release) sends nothing" 20 83 "$before"
wait_for "the cut is fed back" "$feedback" "/vaz/pvw i 4"

kill -INT "$serve_pid"
wait "$serve_pid"
check "serve ends with status 0 on Ctrl-C" 0 $?
check "serve logs its end" "stopped" "$(tr -d '\r' <"$log" | tail -n 1 | sed 's/.*: //')"

if [ $failures -ne 0 ]; then
  echo "--- serve's log"
  cat "$log"
fi
[ $failures -eq 0 ]
