#!/usr/bin/env bash
# The connection doctor against simulated switchers in the lab, each cause
# as an operator would meet it:
#   - all well; UDP 7000 held by another program, named; a silent switcher,
#     where the search says why on standard error and ends with status 1;
#   - two switchers of one name, and two at one address;
#   - a switcher at its factory address, outside this PC's network: the
#     set-ip line it prints moves it in, once this PC has a route there;
#   - no interface with a broadcast address (a point-to-point link only).
# Without the lab's rights it exits 77 (skipped). CTest sets VAZ_SIM and
# VAZ_CTL.
set -uo pipefail
readonly kSkipped=77
readonly kFactoryIp=192.168.1.50
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" = twins ]; then
  # shellcheck source=tests/support/check.sh
  . "$root/tests/support/check.sh"
  out=$("$VAZ_CTL" doctor)
  check "twins end with status 1" 1 $?
  check "one address twice is told with both names" 1 \
    "$(grep -c '^same-address: 2 switchers answer from 10.77.0.11: SIM1, SIM9$' <<<"$out")"
  check "one name twice is told with both addresses" 1 \
    "$(grep -c '^same-name: the name SIM1 answers from 2 addresses: 10.77.0.11, 10.77.0.200$' <<<"$out")"
  check "and nothing else is blamed" 2 "$(grep -c '^[a-z-]*: ' <<<"$out")"
  [ "$failures" -eq 0 ] || exit 1
  exit 0
fi
if [ "${1:-}" = elsewhere ]; then
  # As root on the panel's side: it changes the lab's addresses and links.
  # shellcheck source=tests/support/check.sh
  . "$root/tests/support/check.sh"
  device_side() { ip netns exec "$VAZ_LAB_DEVICE_NS" "$@"; }
  # The factory address, and the one the doctor will suggest, exist on the
  # device's side so that the simulator can answer from either.
  device_side ip address add "$kFactoryIp/24" dev vaz-dev
  device_side ip address add 10.77.0.204/24 dev vaz-dev
  json=$("$VAZ_CTL" doctor --json)
  check "a switcher elsewhere ends with status 1" 1 $?
  check "it is the only cause told" 1 "$(grep -c '"cause"' <<<"$json")"
  check "its cause" 1 "$(grep -c '"cause": "other-network"' <<<"$json")"
  check "both addresses named" 1 "$(grep -c "\"detail\": \"FACTORY answered from $kFactoryIp, outside every network of this PC (vaz-panel 10.77.0.1/255.255.255.0, broadcast 10.77.0.255)\"" <<<"$json")"
  check "a free-looking address suggested" 1 "$(grep -c '"set_ip": "10.77.0.204"' <<<"$json")"
  line=$("$VAZ_CTL" doctor | grep -o 'vaz-ctl --device [0-9.]* set-ip [0-9.]*')
  check "the fix is a set-ip line naming the switcher by its address" "vaz-ctl --device $kFactoryIp set-ip 10.77.0.204" "$line"
  # As the fix says: without a route there the change cannot be sent...
  set_ip() { "$VAZ_CTL" --device "$kFactoryIp" set-ip 10.77.0.204 2>&1; }
  out=$(set_ip)
  check "set-ip without a route fails" 5 $?
  check "and says why" 1 "$(grep -c 'Network is unreachable' <<<"$out")"
  # ...with an address in the switcher's network for the while, it can.
  ip address add 192.168.1.10/24 dev vaz-panel
  set_ip >/dev/null
  check "set-ip with a route moves it" 0 $?
  ip address del 192.168.1.10/24 dev vaz-panel
  out=$("$VAZ_CTL" doctor)
  check "then all is well" 0 $?
  check "both switchers answer" "found: 2 switchers answer" "$(head -n 1 <<<"$out")"

  # Only a point-to-point link left: no broadcast to search with.
  ip link set vaz-panel down
  ip tuntap add dev vaz-tun mode tun
  ip address add 10.78.0.1/24 dev vaz-tun
  ip link set vaz-tun up
  out=$("$VAZ_CTL" doctor)
  check "no broadcast ends with status 1" 1 $?
  check "no broadcast is the cause, with what was looked at" 1 \
    "$(grep -c '^no-network: no network interface with an IPv4 broadcast address is up (looked at: .*vaz-panel 10.77.0.1/255.255.255.0; .*vaz-tun 10.78.0.1/255.255.255.0)$' <<<"$out")"
  check "and nothing else is blamed" 1 "$(grep -c '^[a-z-]*: ' <<<"$out")"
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
  "$root/scripts/lab" run --devices 1 \
    --sim "--device name=SIM1,ip=10.77.0.200 --device name=SIM9,ip=10.77.0.11,conflict=yes" \
    -- "$0" twins || exit 1
  "$root/scripts/lab" run --as-root --devices 1 --sim "--device name=FACTORY,ip=$kFactoryIp" \
    -- "$0" elsewhere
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
