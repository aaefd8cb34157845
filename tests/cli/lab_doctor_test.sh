#!/usr/bin/env bash
# The connection doctor against a simulated switcher in the lab: all well;
# UDP 7000 held by another program, named; a silent switcher, where the
# search says why on standard error and ends with status 1; and, in a second
# lab, two switchers of one name. Without the lab's rights it exits 77
# (skipped). CTest sets VAZ_SIM and VAZ_CTL.
set -uo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" = twins ]; then
  # shellcheck source=tests/support/check.sh
  . "$root/tests/support/check.sh"
  out=$("$VAZ_CTL" doctor)
  check "one name twice ends with status 1" 1 $?
  check "one name twice is told with both addresses" \
    "same-name: the name SIM1 answers from 2 addresses: 10.77.0.11, 10.77.0.200" "$(head -n 1 <<<"$out")"
  [ "$failures" -eq 0 ] || exit 1
  exit 0
fi
if [ "${1:-}" != session ]; then
  # shellcheck disable=SC2015 # skipped when either is missing
  [ -x "${VAZ_SIM:-}" ] && [ -x "${VAZ_CTL:-}" ] || { echo "SKIPPED: simulator or vaz-ctl not built"; exit $kSkipped; }
  command -v python3 >/dev/null || { echo "SKIPPED: python3 missing"; exit $kSkipped; }
  "$root/scripts/lab" run --devices 1 -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  [ $status -ne 0 ] && exit $status
  "$root/scripts/lab" run --devices 1 --sim "--device name=SIM1,ip=10.77.0.200" -- "$0" twins
  exit $?
fi

# Inside the lab, on the panel side.
work=$(mktemp -d /tmp/vaz-doctor-lab.XXXXXX)
holder=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
ctl() { "$VAZ_CTL" "$@"; }

out=$(ctl doctor)
check "all well ends with status 0" 0 $?
check "all well says so" "found: 1 switcher answers" "$(head -n 1 <<<"$out")"

# Another program holds the port: a bind, tried until the port is free.
cat >"$work/hold.py" <<'PY'
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for _ in range(100):
    try:
        s.bind(("0.0.0.0", 7000))
        break
    except OSError:
        time.sleep(0.05)
else:
    sys.exit(1)
print("holding", flush=True)
time.sleep(60)
PY
python3 "$work/hold.py" >"$work/hold.txt" &
holder=$!
for _ in $(seq 100); do grep -q holding "$work/hold.txt" 2>/dev/null && break; sleep 0.05; done
json=$(ctl doctor --json)
check "a held port ends with status 1" 1 $?
check "a held port is the cause" 1 "$(grep -c '"cause": "port-held"' <<<"$json")"
check "the holder is named" 1 "$(grep -c "\"detail\": \"UDP port 7000 is held by python3 (process $holder)\"" <<<"$json")"
kill "$holder"
wait "$holder" 2>/dev/null
holder=""

printf 'silent on\n' >"$VAZ_SIM_CONTROL"
sleep 0.2
err=$(ctl search 2>&1 >/dev/null)
check "an empty search ends with status 1" 1 $?
check "an empty search says why" 1 "$(grep -c '^vaz-ctl: no-answer: the search reached vaz-panel 10.77.0.1/255.255.255.0, broadcast 10.77.0.255, and no switcher answered$' <<<"$err")"
check "and how to mend it" 1 "$(grep -c '^vaz-ctl:   fix: check that the switcher is on' <<<"$err")"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
