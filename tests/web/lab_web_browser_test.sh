#!/usr/bin/env bash
# The web panel in a real browser: vaz-ctl serve --web-port against a
# simulated switcher in the lab, and Debian's Chromium, headless, driven by
# Selenium (web_browser_check.py): the page shows the switcher's state, a
# tap on PGM 3 sends the panel key's frame and lights PGM 3 once the switcher
# shows it, a change on the simulator's front panel appears, on a phone each
# source row stays one line and nothing scrolls sideways (the tablet's layout
# as it was), a tally page turns red and green, a cue list loaded over OSC
# shows the cue bar above the keys and its GO sends the first cue's step to
# the simulator, another site's page gets no
# WebSocket, the 9th connection from one address is refused, an open tally page shows it has
# lost the bridge when serve stops; then serve again with --web-pin: a tally
# page and the panel ask for the PIN without knocking again and again, say
# "wrong PIN" to a wrong one, open with the right one, and open again with
# their cookie alone; and once more for the lock-out's message after wrong
# PINs. With VAZ_WEB_SCREENSHOTS=DIR it also saves the pages' screenshots
# there. Without the lab's rights it exits 77 (skipped).
# CTest sets VAZ_SIM and VAZ_CTL.
set -uo pipefail
readonly kSkipped=77
readonly kWebPort=8080
readonly kPin=4711
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != session ]; then
  # shellcheck disable=SC2015 # skipped when either is missing
  [ -x "${VAZ_SIM:-}" ] && [ -x "${VAZ_CTL:-}" ] || { echo "SKIPPED: simulator or vaz-ctl not built"; exit $kSkipped; }
  for tool in /usr/bin/chromium /usr/bin/chromedriver; do
    [ -x "$tool" ] || { echo "FAIL: $tool missing (scripts/setup --dev installs it)"; exit 1; }
  done
  # Debian's own Python, which sees Debian's python3-selenium.
  /usr/bin/python3 -c "import selenium" 2>/dev/null || { echo "FAIL: python3-selenium missing (scripts/setup --dev installs it)"; exit 1; }
  "$root/scripts/lab" run --devices 1 -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  exit $status
fi

# Inside the lab, on the panel side: the browser talks to 127.0.0.1 only.
work=$(mktemp -d /tmp/vaz-web-lab.XXXXXX)
serve_pid=""
cleanup() {
  [ -n "$serve_pid" ] && kill "$serve_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
read -r -a ips <<<"$VAZ_DEVICE_IPS"
log=$work/serve.log

# serve with the web panel and these options, its log in $1; until the
# switcher answers.
start_serve() {
  local serve_log=$1
  shift
  VAZ_DATA_DIR="$work/data" "$VAZ_CTL" --device SIM1 serve --web-port $kWebPort --follow 200 \
    "$@" 2>"$serve_log" &
  serve_pid=$!
  for ((i = 0; i < 200; i++)); do
    grep -qF "the switcher answers" "$serve_log" && break
    kill -0 "$serve_pid" 2>/dev/null || break
    sleep 0.05
  done
  check "serve answers with the web panel on" 1 "$(grep -c "web panel on port $kWebPort" "$serve_log")"
}
# Ctrl-C to serve; with "by-browser" the browser check gave it, and serve
# must end by itself (given it here when it does not).
stop_serve() {
  if [ "${1:-}" = by-browser ]; then
    for ((i = 0; i < 200; i++)); do
      kill -0 "$serve_pid" 2>/dev/null || break
      sleep 0.05
    done
    if kill -0 "$serve_pid" 2>/dev/null; then
      check "the browser check stopped serve" 0 1
      kill -INT "$serve_pid"
    fi
  else
    kill -INT "$serve_pid"
  fi
  wait "$serve_pid"
  check "serve stopped by Ctrl-C ends with status 0" 0 $?
  serve_pid=""
}

# serve's cue list: its first cue's name is markup the page must show as text.
mkdir -p "$work/data/cues"
cat >"$work/data/cues/walkin.json" <<'EOF'
{"version": 1, "name": "Sunday", "cues": [
  {"name": "<b>Walk-in</b>", "steps": [{"pvw": "2"}]},
  {"name": "Sermon", "steps": [{"pvw": "3"}]}]}
EOF
start_serve "$log"

# A key's frame as the panel sends it to SIM1 (type 0x42, id 1): A5 6C,
# length 21, type, id, 01, nine zeros, the code, its value, the 16-bit sum, AE.
key_frame() {
  local code=$1 value=$2
  local sum=$((0xA5 + 0x6C + 0x15 + 0x42 + 0x01 + 0x01 + code + value))
  printf 'to=%s len=21 A5 6C 15 00 42 01 01 00 00 00 00 00 00 00 00 00 %02X %02X %02X %02X AE' \
    "${ips[0]}" "$code" "$value" $((sum & 0xFF)) $((sum >> 8))
}
pgm3=$(key_frame 0x80 3)
pvw2=$(key_frame 0x81 2)
screenshots=()
[ -n "${VAZ_WEB_SCREENSHOTS:-}" ] && screenshots=(--screenshots "$VAZ_WEB_SCREENSHOTS")
/usr/bin/python3 "$here/web_browser_check.py" "http://127.0.0.1:$kWebPort" "${screenshots[@]}" \
  --cue-list walkin --serve-pid "$serve_pid"
browser_failures=$?
check "every check in the browser passed" 0 $browser_failures
check "the tap on PGM 3 sent the panel key's frame once" 1 "$(grep -cF -- "$pgm3" "$VAZ_SIM_LOG")"
check "serve logged the page's tap" 1 "$(grep -c "web: 202 PGM 3 from 127.0.0.1" "$log")"
check "the cue list was loaded over OSC" 1 \
  "$(grep -cE 'osc 127\.0\.0\.1:[0-9]+: /vaz/cue/load "walkin": loading the cue list' "$log")"
check "serve logged the page's GO" 1 "$(grep -c "web: 202 CUE GO from 127.0.0.1" "$log")"
check "the GO sent the first cue's step, PVW 2, once" 1 "$(grep -cF -- "$pvw2" "$VAZ_SIM_LOG")"
check "serve logged the other site's WebSocket" 1 \
  "$(grep -cE "web: refused GET /ws from 127.0.0.1: Origin http://127.0.0.1:[0-9]+ is not this host 127.0.0.1:$kWebPort$" "$log")"
stop_serve by-browser
check "serve logged the 9th connection from one address refused, and by whom" 1 \
  "$(grep -cE "refused.* connections \([0-9]+ open already, 8 from 127\.0\.0\.1\)" "$log")"

pin_log=$work/serve-pin.log
start_serve "$pin_log" --web-pin $kPin
/usr/bin/python3 "$here/web_browser_check.py" "http://127.0.0.1:$kWebPort" --pin $kPin "${screenshots[@]}"
check "every check of the PIN in the browser passed" 0 $?
check "serve logged the wrong PINs, the tally's and the panel's" 2 \
  "$(grep -c "web: a wrong PIN from 127.0.0.1" "$pin_log")"
check "the PIN is nowhere in serve's log" 0 "$(grep -c "$kPin" "$pin_log")"
stop_serve

# A serve of its own, so that the lock-out holds up no other check.
lock_log=$work/serve-lock-out.log
start_serve "$lock_log" --web-pin $kPin
/usr/bin/python3 "$here/web_browser_check.py" "http://127.0.0.1:$kWebPort" --pin $kPin --lock-out
check "every check of the lock-out in the browser passed" 0 $?
check "the PIN is nowhere in the lock-out's log" 0 "$(grep -c "$kPin" "$lock_log")"
stop_serve
[ "$failures" -eq 0 ] || { echo "serve's logs:"; cat "$log" "$pin_log" "$lock_log"; }
exit $((failures > 0))
