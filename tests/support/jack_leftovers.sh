# shellcheck shell=bash
# Sourced by the tests that start a JACK server of their own, once they hold
# the /dev/shm lock. JACK 1.9.21 keeps a registry of its servers in /dev/shm
# and refuses a ninth ("Too many servers already active"), and a server that
# was killed (a run stopped half-way) stays in it for good. While no JACK
# server runs on the machine, what JACK left in /dev/shm is nobody's: it is
# removed. A server of anyone's that runs keeps everything as it is.
remove_jack_leftovers() {
  pgrep -x jackd >/dev/null 2>&1 && return 0
  rm -rf /dev/shm/jack-shm-registry /dev/shm/jack-[0-9]*-[0-9]* /dev/shm/jack_sem.* \
    /dev/shm/jack_db-* 2>/dev/null
  return 0
}
