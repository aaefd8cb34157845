#!/usr/bin/env bash
# Runs on the lab's panel side: captures the panel interface with tshark while
# vaz-ctl talks to the simulated switcher, and keeps what vaz-ctl reports.
#   lab_capture_session.sh VAZ_CTL TSHARK DISSECTOR OUT_DIR
set -euo pipefail
ctl=$1 tshark=$2 dissector=$3 out=$4

iface=$(ip -o link show | awk -F': ' '$2 != "lo" { sub(/@.*/, "", $2); print $2; exit }')
[ -n "$iface" ] || { echo "session: no panel-side interface" >&2; exit 1; }

"$tshark" -n -q -i "$iface" -f "udp port 7000" -w "$out/capture.pcap" 2>"$out/tshark.err" &
tshark_pid=$!
# shellcheck disable=SC2317 # run by the EXIT trap
stop_capture() {
  kill -INT "$tshark_pid" 2>/dev/null || return 0
  wait "$tshark_pid" || true
}
trap stop_capture EXIT

# Nothing may be sent before the capture is running.
for _ in $(seq 100); do
  grep -q "Capturing on" "$out/tshark.err" && break
  kill -0 "$tshark_pid" 2>/dev/null || { cat "$out/tshark.err" >&2; exit 1; }
  sleep 0.1
done
grep -q "Capturing on" "$out/tshark.err" || { echo "session: tshark did not start" >&2; exit 1; }

echo "$VAZ_DEVICE_IPS" >"$out/device_ip"
echo "$VAZ_DEVICE_NAMES" >"$out/device_name"
"$ctl" state >"$out/state.txt"
"$ctl" pgm bar
"$ctl" wipe r
"$ctl" format 1080i50
"$ctl" pip-x 640

# The capture hands packets on in batches: stop it only once the last answer
# is in the file. What tshark finds is read whole before it is looked at: a
# search that stopped at the first line could end tshark with SIGPIPE.
last_answer='vaz6284.kind == "acknowledgement" && vaz6284.code == 0xa0'
for _ in $(seq 100); do
  found=$("$tshark" -n -X "lua_script:$dissector" -r "$out/capture.pcap" -Y "$last_answer" 2>/dev/null || true)
  [ -z "$found" ] || exit 0
  sleep 0.1
done
echo "session: the last acknowledgement never reached the capture file" >&2
exit 1
