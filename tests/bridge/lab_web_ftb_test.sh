#!/usr/bin/env bash
# vaz-ctl serve --web-port --follow 0 against the simulator in the lab: serve
# reads the switcher once at start (FTB off), the switcher's own front panel
# then turns FTB on, and POST /api/ftb/1 must send no FTB frame (a toggle:
# it would take the black off air) and answer that FTB is on already; POST
# /api/ftb/0 then sends the key once.
# Without the lab's rights it exits 77 (skipped). CTest sets VAZ_SIM and VAZ_CTL.
set -uo pipefail
readonly kSkipped=77
readonly kWebPort=8080
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != session ]; then
  for tool in "${VAZ_SIM:-}" "${VAZ_CTL:-}"; do
    [ -x "$tool" ] || { echo "SKIPPED: not built: $tool"; exit $kSkipped; }
  done
  command -v curl >/dev/null || { echo "FAIL: curl missing (scripts/setup installs it)"; exit 1; }
  "$root/scripts/lab" run --devices 1 -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  exit $status
fi

# Inside the lab, on the panel side: serve's web panel on loopback, the
# switcher on the lab's own network.
work=$(mktemp -d /tmp/vaz-web-ftb-lab.XXXXXX)
serve_pid=""
cleanup() {
  [ -n "$serve_pid" ] && kill "$serve_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
log=$work/serve.log
# Polls until FILE holds a line with the fixed TEXT, ten seconds at most: a
# bound for a lost message, not a measure of speed.
wait_for() {  # wait_for DESCRIPTION FILE TEXT
  local i
  for ((i = 0; i < 200; i++)); do
    grep -qF -- "$3" "$2" 2>/dev/null && { echo "ok   $1"; return 0; }
    sleep 0.05
  done
  echo "FAIL $1: no line with [$3] in $2"
  failures=$((failures + 1))
  return 1
}
read -r -a ips <<<"$VAZ_DEVICE_IPS"
# SIM1's FTB frame as the simulator logs it: A5 6C 14 00 42 01 01, nine
# zeros, code 85, the sum 0x01EE low byte first, AE.
readonly ftb_frame="to=${ips[0]} len=20 A5 6C 14 00 42 01 01 00 00 00 00 00 00 00 00 00 85 EE 01 AE"
ftb_frames() { grep -cF -- "$ftb_frame" "$VAZ_SIM_LOG"; }
post() {  # post PATH: prints "STATUS BODY"
  local body=$work/body
  local status
  status=$(curl -s -o "$body" -w '%{http_code}' -X POST "http://127.0.0.1:$kWebPort$1")
  echo "$status $(cat "$body")"
}

"$VAZ_CTL" --device SIM1 serve --web-port $kWebPort --follow 0 2>"$log" &
serve_pid=$!
wait_for "serve's web panel listens" "$log" "web panel on port $kWebPort"
wait_for "serve read the switcher at start" "$log" "the switcher answers"
before=$(ftb_frames)

printf '%s\n' "ftb" >"$VAZ_SIM_CONTROL"
wait_for "the switcher's own panel turned FTB on" "$VAZ_SIM_LOG" "device=SIM1 FTB 0 -> 1"

check "ftb/1 with FTB on already: answered so" '200 {"request":"FTB","already":true}' \
  "$(post /api/ftb/1)"
check "ftb/1 with FTB on already: no FTB frame" "$before" "$(ftb_frames)"

check "ftb/0 with FTB on: the key sent" '202 {"request":"FTB"}' "$(post /api/ftb/0)"
for ((i = 0; i < 200 && $(ftb_frames) == before; i++)); do sleep 0.05; done
check "ftb/0 with FTB on: one FTB frame" $((before + 1)) "$(ftb_frames)"

if [ $failures -ne 0 ]; then
  echo "--- serve's log"
  cat "$log"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
