#!/usr/bin/env bash
# The system's MIDI ports on RtMidi, for real, in user space: a JACK server
# of our own on its dummy driver (no sound card, no network), under a name
# of its own, killed at the end. The ports test runs once before it starts
# (no MIDI system), then beside the test peer (tests/midi_ports/
# midi_test_peer.cpp), whose script comes back through our input and output
# and is checked byte for byte. Skipped (77) without jackd.
set -uo pipefail
readonly kSkipped=77
for tool in jackd jack_lsp flock; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool"; exit $kSkipped; }
done
: "${VAZ_MIDI_JACK_TESTS:?the ports test to run}" "${VAZ_MIDI_TEST_PEER:?the test peer}"

# JACK 1.9.21's servers meet in /dev/shm, and while two of them start or
# take clients at once one may refuse a client: one run of this test at a
# time on the machine, whichever build or checkout it is of. The lock is
# the folder itself, so nothing is created for it.
exec 9</dev/shm
flock -w 90 9 || { echo "FAIL another run held /dev/shm's lock for 90 s"; exit 1; }
# shellcheck source=tests/support/jack_leftovers.sh
. "$(dirname "$0")/../support/jack_leftovers.sh"
remove_jack_leftovers

work=$(mktemp -d "${TMPDIR:-/tmp}/vaz-midi-jack.XXXXXX")
# The server and every client of this run meet by this name alone, and none
# of them starts a server of its own.
export JACK_DEFAULT_SERVER="vaz-midi-test-$$-${work##*.}"
export JACK_NO_START_SERVER=1
jack_pid="" peer_pid=""
stop() {
  for pid in $peer_pid $jack_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap stop EXIT
started=$(date +%s%N)
failed=0
ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Waits up to 10 s for the server to answer.
await_server() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$jack_pid" 2>/dev/null || return 1
    jack_lsp >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for the peer to say its ports are open. Not by asking the
# server: JACK 1.9.21 can stall a client that activates while another one
# (a jack_lsp) closes, and never run it again.
await_peer() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$peer_pid" 2>/dev/null || return 1
    grep -q '^peer: ports open' "$work/peer.log" && return 0
    sleep 0.1
  done
  return 1
}

if [ -e /dev/snd/seq ]; then
  echo "skip the no-MIDI-system cases: this machine has ALSA's sequencer"
else
  # What libjack and RtMidi print while they find no server is kept
  # aside, for when the cases fail.
  if ! "$VAZ_MIDI_JACK_TESTS" --gtest_filter='NoMidiSystem.*' 2>"$work/no-system.err"; then
    failed=1
    tail -n 40 "$work/no-system.err"
  fi
fi

jackd --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 9<&- &
jack_pid=$!
if ! await_server; then
  echo "FAIL the JACK server did not start:"
  tail -n 20 "$work/jackd.log"
  exit 1
fi
echo "jackd up after $(ms_since "$started") ms"

"$VAZ_MIDI_TEST_PEER" >"$work/peer.log" 2>&1 9<&- &
peer_pid=$!
if ! await_peer; then
  echo "FAIL the test peer's ports did not appear:"
  tail -n 20 "$work/peer.log"
  exit 1
fi

"$VAZ_MIDI_JACK_TESTS" --gtest_filter='JackPorts.*' || failed=1
wait "$peer_pid"
peer_status=$?
peer_pid=""
tail -n 40 "$work/peer.log"
[ "$peer_status" -eq 0 ] || failed=1
if [ "$failed" -ne 0 ]; then
  echo "the JACK server's last words:"
  tail -n 20 "$work/jackd.log"
fi
echo "round trip done after $(ms_since "$started") ms"
exit $failed
