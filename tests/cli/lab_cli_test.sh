#!/usr/bin/env bash
# vaz-ctl against two simulated switchers in the lab, and a third whose name
# holds terminal escapes: the search table and JSON, a state read, send-only
# and acknowledged commands changing the simulator's state, device choice by
# name and address, exit codes (a port already taken, an unreachable address).
# Without the lab's rights it exits 77 (skipped). CTest sets VAZ_SIM and VAZ_CTL.
set -uo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != session ]; then
  # shellcheck disable=SC2015 # skipped when either is missing
  [ -x "${VAZ_SIM:-}" ] && [ -x "${VAZ_CTL:-}" ] || { echo "SKIPPED: simulator or vaz-ctl not built"; exit $kSkipped; }
  # Clears the screen, writes the clipboard, rings the bell; no blank in it,
  # as --sim is split at blanks.
  hostile_name=$'\e[2J\e]52;c;SGk=\aEVIL\x9b'
  "$root/scripts/lab" run --devices 2 \
    --sim "--auto-ms 100,200,300 --device name=$hostile_name,ip=10.77.0.200" -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  exit $status
fi

# Inside the lab, on the panel side.
# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
ctl() { "$VAZ_CTL" "$@"; }
field() {  # field DEVICE NAME: the raw value of a state field
  ctl --device "$1" state | awk -v name="$2" '$1 == name { print $2 }'
}
read -r -a ips <<<"$VAZ_DEVICE_IPS"
read -r -a names <<<"$VAZ_DEVICE_NAMES"

table=$(ctl search)
check "search lists three devices, one line each" 4 "$(printf '%s\n' "$table" | wc -l)"
check "second row names the second device" "1 ${names[1]} ${ips[1]}" \
  "$(printf '%s\n' "$table" | awk 'NR == 3 { print $1, $2, $3 }')"
check "the hostile name is shown escaped" '2 \x1b[2J\x1b]52;c;SGk=\x07EVIL\x9b 10.77.0.200' \
  "$(printf '%s\n' "$table" | awk 'NR == 4 { print $1, $2, $3 }')"
check "no control byte reaches the terminal" 0 "$(printf '%s' "$table" | tr -d '\n' | LC_ALL=C grep -c '[[:cntrl:]]')"
json=$(ctl search --json)
check "JSON carries all three addresses" 3 "$(grep -o "\"address\": \"10.77.0.[12][120]*\"" <<<"$json" | wc -l)"
check "JSON carries the hostile name exactly, escaped" 1 \
  "$(grep -c -F '"name": "\u001b[2J\u001b]52;c;SGk=\u0007EVIL\u009b"' <<<"$json")"
ctl --device-name $'\e[2J\e]52;c;SGk=\aEVIL\xc2\x9b' pgm 3 >/dev/null
check "a name with escapes is chosen by --device-name" 3 "$(field 2 pgmCh)"

out=$(ctl --device "${names[1]}" pgm bar)
check "pgm says what went where" "PGM BAR sent to ${names[1]} (${ips[1]})" "$out"
check "pgm bar by name reaches the second device" 9 "$(field 1 pgmCh)"
check "the first device keeps its program" 1 "$(field 0 pgmCh)"
ctl --device "${ips[0]}" wipe d >/dev/null
check "wipe by address sets the type" 4 "$(field 0 TransType)"
check "wipe down is direction 6" 6 "$(field 0 WipeType)"
ctl volume 1 35 >/dev/null
check "volume 1" 35 "$(field 0 AudioVol1)"
ctl cut >/dev/null
check "cut swaps program and preview" "2 1" "$(field 0 pgmCh) $(field 0 pvwCh)"

out=$(ctl format 1080i50)
check "acknowledged format prints the switcher's answer" "output format now 1080i50" "$out"
check "the format is in force" 1 "$(field 0 outputReso)"
out=$(ctl pip-x 300)
check "acknowledged position" "PIP x now 300" "$out"
check "JSON gives the position as a number" 1 "$(ctl state --json | grep -c '"pip_x": 300')"

ctl --device 7 cut >/dev/null 2>&1
check "unknown device index exits 1" 1 $?
received_before=$(grep -c ' RX ' "$VAZ_SIM_LOG")
ctl pgm 5 >/dev/null 2>&1
check "bad source exits 2" 2 $?
check "nothing at all is sent for bad arguments" "$received_before" "$(grep -c ' RX ' "$VAZ_SIM_LOG")"
ctl set-ip 127.0.0.1 >/dev/null 2>&1
check "an unreachable new address exits 2" 2 $?
check "nothing is sent for it" "$received_before" "$(grep -c ' RX ' "$VAZ_SIM_LOG")"

# Another program holds UDP 7000 here: every command reports exit 5.
"$VAZ_SIM" --log /dev/null &
holder=$!
for _ in $(seq 50); do [ -n "$(ss -Hulpn 'sport = :7000' 2>/dev/null)" ] && break; sleep 0.1; done
for command in search state cut "pip-x 10"; do
  # shellcheck disable=SC2086 # the command's arguments, split on purpose
  out=$(ctl $command 2>/dev/null)
  check "$command with the port taken exits 5" 5 $?
  check "$command with the port taken prints nothing" "" "$out"
done
check "a taken port is told in the operator's words" \
  "vaz-ctl: UDP port 7000 is held by another program: Address already in use" "$(ctl state 2>&1 >/dev/null)"
kill "$holder"
wait "$holder" 2>/dev/null

[ $failures -eq 0 ]
