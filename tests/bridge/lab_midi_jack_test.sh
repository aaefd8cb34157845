#!/usr/bin/env bash
# vaz-ctl serve with a MIDI control surface against the simulator in the lab:
# a JACK server of the test's own on its dummy driver (user space, no sound
# card), a small RtMidi surface (midi_lab_surface.cpp) on it, and serve with
# --midi-in, --midi-out and the default map, following every 500 ms. A pad
# takes PGM 3 (the simulator's log shows it); PVW 4 set on the simulator's
# front panel lights the PVW 4 pad at the next follow read; a fader sets the
# volume, and its own level is not sent back to it.
# Skipped (77) without the lab's rights or without jackd. CTest sets VAZ_SIM,
# VAZ_CTL and VAZ_MIDI_SURFACE.
set -uo pipefail
readonly kSkipped=77
readonly kFollowMs=500
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != session ]; then
  for tool in "${VAZ_SIM:-}" "${VAZ_CTL:-}" "${VAZ_MIDI_SURFACE:-}"; do
    [ -x "$tool" ] || { echo "SKIPPED: not built: $tool"; exit $kSkipped; }
  done
  for tool in jackd jack_lsp flock; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool"; exit $kSkipped; }
  done
  "$root/scripts/lab" run --devices 1 -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  exit $status
fi

# JACK's servers meet in /dev/shm: one JACK test at a time on the machine
# (as tests/midi_ports/jack_round_trip_test.sh does).
exec 9</dev/shm
flock -w 90 9 || { echo "FAIL another run held /dev/shm's lock for 90 s"; exit 1; }
# shellcheck source=tests/support/jack_leftovers.sh
. "$(dirname "$0")/../support/jack_leftovers.sh"
remove_jack_leftovers

work=$(mktemp -d /tmp/vaz-midi-lab.XXXXXX)
export JACK_DEFAULT_SERVER="vaz-midi-lab-$$-${work##*.}"
export JACK_NO_START_SERVER=1
jack_pid="" surface_pid="" serve_pid=""
cleanup() {
  for pid in $serve_pid $surface_pid $jack_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  exec 8>&- 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
log=$work/serve.log
heard=$work/surface.log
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
# The lines of FILE after its first N.
lines_after() { tail -n +"$(($2 + 1))" "$1"; }
ms_now() { echo $(($(date +%s%N) / 1000000)); }

jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 9<&- &
jack_pid=$!
for ((i = 0; i < 100; i++)); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
jack_lsp >/dev/null 2>&1 || { echo "FAIL the JACK server did not start"; tail -n 20 "$work/jackd.log"; exit 1; }

mkfifo "$work/pads"
"$VAZ_MIDI_SURFACE" <"$work/pads" >"$heard" 2>&1 9<&- &
surface_pid=$!
exec 8>"$work/pads"
wait_for "the surface's ports are open" "$heard" "surface: ports open" || exit 1

# A port that is not there: serve says why and ends with status 5.
"$VAZ_CTL" --device SIM1 serve --midi-in vaz-lab-none --follow $kFollowMs 2>"$work/none.log" 9<&-
check "a port that cannot be opened: status 5" 5 "$?"
check "a port that cannot be opened: why" 1 \
  "$(grep -cF 'the MIDI input cannot be opened: no MIDI input port named "vaz-lab-none"' "$work/none.log")"

"$VAZ_CTL" --device SIM1 serve --midi-in vaz-lab-pads:out \
  --midi-out vaz-lab-lamps:in --follow $kFollowMs 2>"$log" 9<&- &
serve_pid=$!
wait_for "serve opened the surface's ports" "$log" "map Any controller, input open, output open"
wait_for "serve read the switcher at start" "$log" "the switcher answers"
# The first read sets every lamp: PGM 1's pad (note 44) lit.
wait_for "the first read lit PGM 1's pad" "$heard" "heard 90 2C 7F"

echo "90 2E 7F" >&8  # note 46: PGM 3
wait_for "the pad took PGM 3 at the switcher" "$VAZ_SIM_LOG" "pgmCh 1 -> 3"
wait_for "serve's log names the surface's message" "$log" "note 46 ch 1: sending PGM 3"

mark=$(wc -l <"$heard")
before=$(ms_now)
printf '%s\n' "pvw 4" >"$VAZ_SIM_CONTROL"
wait_for "the front panel set PVW 4" "$VAZ_SIM_LOG" "pvwCh 2 -> 4"
for ((i = 0; i < 200; i++)); do
  lines_after "$heard" "$mark" | grep -qF "heard 90 27 7F" && break
  sleep 0.01
done
took=$(($(ms_now) - before))
check "PVW 4's pad (note 39) lit after the front panel's change" 1 \
  "$(lines_after "$heard" "$mark" | grep -cF "heard 90 27 7F")"
echo "     (the lamp came $took ms after the front panel's change; one follow period is $kFollowMs ms)"

mark=$(wc -l <"$heard")
echo "B0 07 7F" >&8  # CC 7: volume 1 to 100
wait_for "the fader set volume 1" "$VAZ_SIM_LOG" "AudioVol1 80 -> 100"
# Three follow periods: reads that show the new level, and the hand's time past.
sleep $((3 * kFollowMs / 1000)).$((3 * kFollowMs % 1000))
check "no echo of the fader's own level" 0 \
  "$(lines_after "$heard" "$mark" | grep -cF "heard B0 07")"

if [ $failures -ne 0 ]; then
  echo "--- serve's log"
  cat "$log"
  echo "--- the surface's"
  cat "$heard"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
