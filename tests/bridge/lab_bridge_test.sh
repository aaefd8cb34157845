#!/usr/bin/env bash
# vaz-ctl serve against two simulated switchers in the lab, with liblo-tools'
# oscsend and oscdump as the show-control client: serve started before its
# switcher answers searches until it does (Ctrl-C stops it meanwhile), every
# OSC address sends its
# frame to the chosen switcher, a change on the simulator's front panel comes
# back as OSC feedback and as TSL tally (decoded here), /vaz/ftb and
# /vaz/still with a state press the key only when the switcher is elsewhere,
# /vaz/online follows a switcher that goes silent and comes back, a
# subscriber that returns its token gets every value, bad messages change
# nothing, and tshark decodes the feedback as OSC.
# Without the lab's rights it exits 77 (skipped). CTest sets VAZ_SIM,
# VAZ_CTL, VAZ_TSL_LISTEN, VAZ_OSC_SUBSCRIBE and VAZ_TSHARK.
set -uo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != session ]; then
  for tool in "${VAZ_SIM:-}" "${VAZ_CTL:-}" "${VAZ_TSL_LISTEN:-}" "${VAZ_OSC_SUBSCRIBE:-}"; do
    [ -x "$tool" ] || { echo "SKIPPED: not built: $tool"; exit $kSkipped; }
  done
  for tool in oscsend oscdump "${VAZ_TSHARK:-tshark}"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (scripts/setup installs it)"; exit 1; }
  done
  # --as-root: the capture of the feedback needs it under sudo.
  "$root/scripts/lab" run --devices 2 --sim "--auto-ms 100,200,300" --as-root -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  exit $status
fi

# Inside the lab, on the panel side. Every socket below is on loopback or
# the lab's own network.
work=$(mktemp -d /tmp/vaz-bridge-lab.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
# Polls until FILE holds a line with the fixed TEXT, ten seconds at most: a
# bound for a lost message, not a measure of speed.
# Stops at once when serve has ended.
serve_pid=""
wait_for() {  # wait_for DESCRIPTION FILE TEXT
  local i
  for ((i = 0; i < 200; i++)); do
    grep -qF -- "$3" "$2" 2>/dev/null && { echo "ok   $1"; return 0; }
    if [ -n "$serve_pid" ] && ! kill -0 "$serve_pid" 2>/dev/null; then
      echo "FAIL $1: serve has ended; its log:"
      cat "$log"
      exit 1
    fi
    sleep 0.05
  done
  echo "FAIL $1: no line with [$3] in $2"
  failures=$((failures + 1))
  return 1
}
panel() { printf '%s\n' "$@" >"$VAZ_SIM_CONTROL"; }
# The frame the panel's key sends to SIM2 (type 0x42, id 2), as the
# simulator logs it: A5 6C, length, type, id, 01, nine zeros, code, payload,
# the 16-bit sum of all bytes before it (low byte first), AE.
frame() {  # frame CODE [ARGUMENT]
  local bytes=(0xA5 0x6C $((20 + $# - 1)) 0x00 0x42 0x02 0x01 0 0 0 0 0 0 0 0 0 "$@") sum=0 b text=""
  for b in "${bytes[@]}"; do sum=$((sum + b)); done
  bytes+=($((sum & 0xFF)) $((sum >> 8 & 0xFF)) 0xAE)
  for b in "${bytes[@]}"; do text+=$(printf '%02X ' "$((b))"); done
  echo "${text% }"
}

read -r -a ips <<<"$VAZ_DEVICE_IPS"
feedback=$work/feedback.txt tally=$work/tally.txt log=$work/serve.log
oscdump -L 9001 >"$feedback" 2>&1 &
pids+=($!)
"$VAZ_TSL_LISTEN" 127.0.0.1:8900 120 >"$tally" &
pids+=($!)
"${VAZ_TSHARK:-tshark}" -n -q -i lo -f "udp port 9001" -w "$work/osc.pcap" 2>"$work/tshark.err" &
tshark_pid=$!
pids+=("$tshark_pid")
wait_for "the tally receiver listens" "$tally" "listening"
wait_for "tshark captures" "$work/tshark.err" "Capturing on"

# Started before its switcher answers, serve searches until it does, and
# Ctrl-C still stops it meanwhile.
panel "device SIM2" "silent on"
"$VAZ_CTL" --device SIM2 serve --feedback 127.0.0.1:9001 2>"$work/waiting.log" &
serve_pid=$!
wait_for "serve waiting for its switcher says so" "$work/waiting.log" "searching again every 2 s"
wait_for "serve waiting for its switcher feeds back offline" "$feedback" "/vaz/online i 0"
kill -INT "$serve_pid"
wait "$serve_pid"
check "serve stopped by Ctrl-C while searching ends with status 0" 0 $?
check "serve stopped while searching logs its end" "stopped" "$(tail -n 1 "$work/waiting.log" | sed 's/.*: //')"

"$VAZ_CTL" --device SIM2 serve --feedback 127.0.0.1:9001 --tsl 127.0.0.1:8900 --follow=200 \
  2>"$log" &
serve_pid=$!
wait_for "serve searches while SIM2 is silent" "$log" "searching again every 2 s"
panel "device SIM2" "silent off"
wait_for "serve finds SIM2 once it answers" "$log" "found SIM2 (${ips[1]})"
wait_for "serve announces the switcher online" "$feedback" "/vaz/online i 1"
for address in /vaz/pgm /vaz/pvw /vaz/ftb /vaz/still /vaz/pip /vaz/rate /vaz/transition \
  /vaz/wipe /vaz/audio "/vaz/volume ii 1" "/vaz/volume ii 2"; do
  wait_for "every value announced: $address" "$feedback" "$address"
done
check "serve found SIM2 and logs its OSC port" 1 "$(grep -c 'OSC on UDP port 9000' "$log")"

# The switcher's own front panel: feedback and tally follow.
panel "device SIM2" "set pgmCh 2" "pvw 4"
wait_for "front-panel program change fed back" "$feedback" "/vaz/pgm i 2"
wait_for "front-panel preview change fed back" "$feedback" "/vaz/pvw i 4"
wait_for "input 2 red on the tally" "$tally" "index=2 rh=1 text=1 lh=1 brightness=3 label=2"
wait_for "input 4 green on the tally" "$tally" "index=4 rh=2 text=2 lh=2 brightness=3 label=4"
wait_for "BAR off on the tally" "$tally" "index=5 rh=0 text=0 lh=0 brightness=3 label=BAR"

# Every address sends exactly the panel key's frame to SIM2.
send_case() {  # send_case ADDRESS TYPES VALUES... -- CODE [ARGUMENT]
  local args=()
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  shift
  local want count i
  want="to=${ips[1]} len=$((20 + $# - 1)) $(frame "$@")"
  count=$(grep -cF -- "$want" "$VAZ_SIM_LOG")
  oscsend 127.0.0.1 9000 "${args[@]}"
  # The frame may be in the log already from an earlier case: wait for one more.
  for ((i = 0; i < 200; i++)); do
    [ "$(grep -cF -- "$want" "$VAZ_SIM_LOG")" -gt "$count" ] && break
    sleep 0.05
  done
  check "${args[*]} sends its frame once more" $((count + 1)) "$(grep -cF -- "$want" "$VAZ_SIM_LOG")"
}
send_case /vaz/pgm i 3 -- 0x80 0x03
send_case /vaz/pgm s bar -- 0x80 0x09
send_case /vaz/pvw i 9 -- 0x81 0x09
send_case /vaz/pvw f 1.0 -- 0x81 0x01
send_case /vaz/cut -- 0x83
send_case /vaz/auto -- 0x84
send_case /vaz/ftb -- 0x85
send_case /vaz/ftb -- 0x85
send_case /vaz/still -- 0xCD
send_case /vaz/still -- 0xCD
send_case /vaz/pip i 1 -- 0x86 0x01
send_case /vaz/pip i 0 -- 0x86 0x00
send_case /vaz/pip T -- 0x86 0x01
send_case /vaz/pip F -- 0x86 0x00
send_case /vaz/transition s fade -- 0x8E
send_case /vaz/transition s mix -- 0x8D
send_case /vaz/wipe s l -- 0x92 0x23
send_case /vaz/wipe s u -- 0x92 0x25
send_case /vaz/wipe s r -- 0x92 0x27
send_case /vaz/wipe s d -- 0x92 0x29
send_case /vaz/rate i 3 -- 0xB1 0x02
send_case /vaz/rate f 1.0 -- 0xB1 0x00
send_case /vaz/audio s mix -- 0xCB
send_case /vaz/audio s afv -- 0xCC
send_case /vaz/volume ii 1 35 -- 0xCE 0x23
send_case /vaz/volume/1 f 0.25 -- 0xCE 0x19
send_case /vaz/volume ii 2 70 -- 0xCF 0x46
send_case /vaz/f2 -- 0xD0
send_case /vaz/f3 -- 0x22
# With a state, FTB and STILL send their key only to get there: both are off
# after the two presses of each above.
there_already() { grep -c 'the switcher is there already' "$log"; }
no_send_case() {  # no_send_case ADDRESS TYPES [VALUES...] -- CODE
  local args=()
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  shift
  local want count there i
  # The decision is a line about a received datagram, and those are capped
  # at so many a second: a fresh second keeps the cap from hiding it.
  sleep 1.1
  want="to=${ips[1]} len=20 $(frame "$@")"
  count=$(grep -cF -- "$want" "$VAZ_SIM_LOG")
  there=$(there_already)
  oscsend 127.0.0.1 9000 "${args[@]}"
  for ((i = 0; i < 200; i++)); do
    [ "$(there_already)" -gt "$there" ] && break
    sleep 0.05
  done
  check "${args[*]}: the switcher is there already" $((there + 1)) "$(there_already)"
  check "${args[*]} sends no $(frame "$@")" "$count" "$(grep -cF -- "$want" "$VAZ_SIM_LOG")"
}
no_send_case /vaz/ftb i 0 -- 0x85
send_case /vaz/ftb i 1 -- 0x85
no_send_case /vaz/ftb T -- 0x85
no_send_case /vaz/ftb f 1.0 -- 0x85
send_case /vaz/ftb F -- 0x85
no_send_case /vaz/still F -- 0xCD
send_case /vaz/still T -- 0xCD
no_send_case /vaz/still i 1 -- 0xCD
send_case /vaz/still i 0 -- 0xCD
check "nothing was sent to SIM1" 0 "$(grep -c " RX .* to=${ips[0]} " "$VAZ_SIM_LOG")"
wait_for "our own command fed back" "$feedback" "/vaz/volume ii 2 70"

# A bad message changes nothing and is logged escaped.
received=$(grep -c ' RX ' "$VAZ_SIM_LOG")
oscsend 127.0.0.1 9000 /vaz/pgm i 7
oscsend 127.0.0.1 9000 "/vaz/pgm$(printf '\033')[2J" i 1
wait_for "a bad source is logged" "$log" "ignored /vaz/pgm 7"
wait_for "an escape in an address is shown escaped" "$log" '/vaz/pgm\x1b[2J 1: no such address'
sleep 0.3
check "no frame but state reads for bad messages" 0 \
  "$(grep ' RX ' "$VAZ_SIM_LOG" | tail -n +$((received + 1)) | grep -vcF "$(frame 0x49)")"
check "no raw escape byte in the log" 0 "$(grep -c $'\033' "$log")"

# A subscriber from its own port returns its token and gets every value.
"$VAZ_OSC_SUBSCRIBE" 9002 127.0.0.1:9000 2 >"$work/subscriber.txt"
check "the subscriber got every value" \
  "/vaz/audio /vaz/ftb /vaz/online /vaz/pgm /vaz/pip /vaz/pvw /vaz/rate /vaz/still /vaz/transition /vaz/volume /vaz/wipe " \
  "$(head -n 12 "$work/subscriber.txt" | cut -d' ' -f1 | sort -u | tr '\n' ' ')"
check "the subscriber sees the volume" 1 "$(grep -c '^/vaz/volume ii 2 70$' "$work/subscriber.txt")"
check "serve took the subscriber once its token came back" 1 \
  "$(grep -c 'osc 127.0.0.1:9002: confirmed: subscriber 1 of 16' "$log")"

# The switcher goes away and comes back; serve keeps running.
offline_before=$(grep -c '/vaz/online i 0' "$feedback")
panel "device SIM2" "silent on"
for ((i = 0; i < 200; i++)); do
  [ "$(grep -c '/vaz/online i 0' "$feedback")" -gt "$offline_before" ] && break
  sleep 0.05
done
check "a silent switcher is offline" 1 "$(($(grep -c '/vaz/online i 0' "$feedback") > offline_before))"
wait_for "serve logs the silence" "$log" "the switcher does not answer"
panel "device SIM2" "silent off"
for ((i = 0; i < 200; i++)); do
  [ "$(grep -c '/vaz/online i 1' "$feedback")" -ge 2 ] && break
  sleep 0.05
done
check "back online" 2 "$(grep -c '/vaz/online i 1' "$feedback")"
panel "pgm 1"
wait_for "changes follow after the silence" "$feedback" "/vaz/pgm i 1"

kill -TERM "$serve_pid"
wait "$serve_pid"
check "serve ends with status 0 on SIGTERM" 0 $?
serve_pid=""
check "serve logs its end" "stopped" "$(tail -n 1 "$log" | sed 's/.*: //')"

kill -INT "$tshark_pid"
wait "$tshark_pid" 2>/dev/null
paths=$("${VAZ_TSHARK:-tshark}" -n -r "$work/osc.pcap" --enable-heuristic osc_udp -T fields \
  -e osc.message.header.path 2>/dev/null | sort -u | tr '\n' ' ')
check "tshark decodes our feedback as OSC" \
  "/vaz/audio /vaz/ftb /vaz/online /vaz/pgm /vaz/pip /vaz/pvw /vaz/rate /vaz/still /vaz/transition /vaz/volume /vaz/wipe " \
  "$paths"
check "tshark reads our volume's arguments" 1 "$("${VAZ_TSHARK:-tshark}" -n -r "$work/osc.pcap" \
  --enable-heuristic osc_udp -T fields -e osc.message.int32 2>/dev/null | grep -c '^2,70$')"

if [ $failures -ne 0 ]; then
  echo "--- serve's log"
  cat "$log"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
