#!/usr/bin/env bash
# Cue lists against a simulated switcher in the lab: a list of three cues (a
# scene recalled, a cue that follows, a wait and an AUTO) run straight
# through and then GO by GO, the switcher's state after it compared with
# what the last cue leaves; a switcher gone silent mid-list stops it with
# its step named; a refused file, `cue show` and a dry run send nothing.
# Without the lab's rights it exits 77 (skipped). CTest sets VAZ_SIM and
# VAZ_CTL.
set -uo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != session ]; then
  # shellcheck disable=SC2015 # skipped when either is missing
  [ -x "${VAZ_SIM:-}" ] && [ -x "${VAZ_CTL:-}" ] || { echo "SKIPPED: simulator or vaz-ctl not built"; exit $kSkipped; }
  "$root/scripts/lab" run --devices 1 -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  exit $status
fi

# Inside the lab, on the panel side.
work=$(mktemp -d /tmp/vaz-cue-lab.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The scenes a cue recalls, and the as-run log, go to the run's own folder.
export VAZ_DATA_DIR=$work/data
mkdir -p "$VAZ_DATA_DIR/scenes"

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
ctl() { timeout 60 "$VAZ_CTL" "$@"; }
panel() { printf '%s\n' "$@" >"$VAZ_SIM_CONTROL"; sleep 0.2; }
field() { ctl state | awk -v name="$1" '$1 == name { print $2 }'; }
fields() {  # fields NAME...: their values, blank-separated, from one read
  ctl state | awk -v names="$*" '
    BEGIN { n = split(names, wanted, " ") }
    { value[$1] = $2 }
    END { for (i = 1; i <= n; i++) printf "%s%s", value[wanted[i]], (i < n ? " " : "\n") }'
}
# Frames the simulator received other than searches (FF) and state reads (49):
# the code is a frame's 17th byte.
control_frames() {
  awk '/ RX / { for (i = 1; i <= NF; i++) if ($i ~ /^len=/) { code = $(i + 17); break }
                if (code != "FF" && code != "49") n++ }
       END { print n + 0 }' "$VAZ_SIM_LOG"
}
wait_for() {  # wait_for DESCRIPTION FILE TEXT: twenty seconds at most
  local i
  for ((i = 0; i < 400; i++)); do
    grep -qF -- "$3" "$2" 2>/dev/null && { echo "ok   $1"; return 0; }
    sleep 0.05
  done
  echo "FAIL $1: no line with [$3] in $2"
  failures=$((failures + 1))
  return 1
}

# The look the first cue's scene brings, saved from the switcher, then
# undone on its front panel so that the recall has work to do.
panel "set PIP_Size 2" "set AudioType 1" "set AudioVol2 25" "set PIP_Bor_Color 3"
ctl scene save "$VAZ_DATA_DIR/scenes/lab look.json" >/dev/null
check "the scene is saved" 0 $?
set_start() {
  panel "set pgmCh 1" "set pvwCh 2" "set FTB 0" "set AudioVol1 80" "set PIP_Size 0" \
    "set AudioType 0" "set AudioVol2 60" "set PIP_Bor_Color 0" "set Rate 0"
}
set_start

cat >"$work/show.json" <<'EOF'
{"version": 1, "name": "Lab show",
 "cues": [
  {"name": "Open", "steps": [{"scene": "lab look", "keep-air": true}, {"pgm": "2"}]},
  {"name": "Welcome", "follow": true, "steps": [{"pvw": "3"}, {"wait": 300}, {"auto": true}]},
  {"name": "Close", "steps": [{"ftb": "on"}, {"volume": [1, 40]}]}
 ]}
EOF
# What the last cue leaves: the AUTO put preview 3 on air and program 2 on
# preview, the scene's settings stay, fade to black is on, volume 1 at 40.
readonly kEndFields="pgmCh pvwCh FTB AudioVol1 PIP_Size AudioType AudioVol2 PIP_Bor_Color"
readonly kEndValues="3 2 1 40 2 1 25 3"

received=$(grep -c ' RX ' "$VAZ_SIM_LOG")
out=$(ctl cue show "$work/show.json")
check "cue show ends with status 0" 0 $?
check "cue show names the list and each cue" "1 1 1 1" "$(grep -c 'Lab show' <<<"$out") $(grep -c 'Open' <<<"$out") $(grep -c 'Welcome' <<<"$out") $(grep -c 'Close' <<<"$out")"
check "cue show sends nothing" "$received" "$(grep -c ' RX ' "$VAZ_SIM_LOG")"

# A refused file: status 2, the line and the reason, nothing sent at all.
sed 's/{"pvw": "3"}/{"pvw": "7"}/' "$work/show.json" >"$work/bad.json"
err=$(ctl cue run --straight "$work/bad.json" 2>&1 >/dev/null)
check "a refused file ends with status 2" 2 $?
check "it is told with its name and line" 1 "$(grep -c "^vaz-ctl: cue: $work/bad.json: line 4: .*pvw" <<<"$err")"
check "the switcher received nothing for it" "$received" "$(grep -c ' RX ' "$VAZ_SIM_LOG")"
# A file's name is shown terminal-safe: the escape byte as \x1b.
escaped=$work/$'\e[31mred.json'
cp "$work/bad.json" "$escaped"
err=$(ctl cue show "$escaped" 2>&1 >/dev/null)
check "a refused file's name with an escape: status 2" 2 $?
check "its escape is shown as text" 1 "$(grep -cF '\x1b[31mred.json: line 4: ' <<<"$err")"
check "and never as the byte" 0 "$(grep -c $'\e' <<<"$err")"
err=$(ctl cue run --straight --from Encore "$work/show.json" 2>&1 >/dev/null)
check "--from a cue the list has not: status 2" 2 $?
check "it says which cues there are" 1 "$(grep -c 'has no such cue (cues 1 to 3' <<<"$err")"
check "the switcher received nothing for it" "$received" "$(grep -c ' RX ' "$VAZ_SIM_LOG")"

# A dry run reads and tells; no control frame leaves.
frames=$(control_frames)
out=$(ctl cue run --dry-run --straight "$work/show.json")
check "a dry run ends with status 0" 0 $?
check "a dry run tells what a step would change" 1 "$(grep -c 'step 2: PGM 2 would change' <<<"$out")"
check "a dry run confirms nothing" 0 "$(grep -c 'confirmed' <<<"$out")"
out=$(ctl cue run --dry-run --straight --from Close "$work/show.json")
check "a dry run from a cue by its name: status 0" 0 $?
check "it begins at that cue" "0 1" "$(grep -c '"Open"' <<<"$out") $(grep -c '"Close", step 1' <<<"$out")"
check "no control frame left for the dry runs" "$frames" "$(control_frames)"
check "the switcher is as it was" "1 2 0 80" "$(fields pgmCh pvwCh FTB AudioVol1)"

# Straight through: every step confirmed, the state the last cue leaves.
out=$(ctl cue run --straight "$work/show.json")
check "a straight run ends with status 0" 0 $?
check "every step but the wait is confirmed" 6 "$(grep -c 'step [0-9]: .* confirmed' <<<"$out")"
check "and the wait is done" 1 "$(grep -c 'step 2: wait 300 ms done' <<<"$out")"
check "the list is told ended" 1 "$(grep -c 'the cue list has ended' <<<"$out")"
check "the switcher holds what the last cue leaves" "$kEndValues" "$(fields "$kEndFields")"
check "the as-run log has a day file" 1 "$(find "$VAZ_DATA_DIR/as-run" -name '*.jsonl' 2>/dev/null | wc -l)"

# GO by GO: Enter starts the cue the prompt names; the second follows.
set_start
mkfifo "$work/go"
"$VAZ_CTL" cue run "$work/show.json" <"$work/go" >"$work/go.out" 2>"$work/go.err" &
pids+=($!)
exec 3>"$work/go"
wait_for "the prompt names the first cue" "$work/go.out" 'Enter is GO for cue 1 "Open"'
echo >&3
wait_for "after the cue that follows, the prompt names the third" "$work/go.out" 'Enter is GO for cue 3 "Close"'
check "the second cue followed by itself" 1 "$(grep -c 'cue 2 "Welcome", step 3: AUTO confirmed' "$work/go.out")"
echo >&3
wait_for "the list ends" "$work/go.out" 'the cue list has ended'
exec 3>&-
wait "${pids[-1]}"
check "a run GO by GO ends with status 0" 0 $?
check "the switcher holds what the last cue leaves" "$kEndValues" "$(fields "$kEndFields")"

# The end of input stops the run where it waits: status 6, nothing more sent.
set_start
frames=$(control_frames)
printf '' | ctl cue run "$work/show.json" >/dev/null 2>"$work/eof.err"
check "the end of input before a GO: status 6" 6 $?
check "it says where it stopped" 1 "$(grep -c 'stopped by the end of input before cue 1 "Open"' "$work/eof.err")"
check "nothing was sent" "$frames" "$(control_frames)"

# The switcher falls silent during a wait: the step after it is not
# confirmed, and the list stops there, told on standard error.
set_start
cat >"$work/silence.json" <<'EOF'
{"version": 1, "name": "Silence",
 "cues": [
  {"name": "Before", "steps": [{"pvw": "4"}, {"wait": 3000}, {"pgm": "3"}]},
  {"name": "After", "follow": true, "steps": [{"pvw": "1"}]}
 ]}
EOF
"$VAZ_CTL" cue run --straight "$work/silence.json" >"$work/silence.out" 2>"$work/silence.err" &
pids+=($!)
wait_for "the step before the wait is confirmed" "$work/silence.out" 'step 1: PVW 4 confirmed'
panel "silent on"
wait "${pids[-1]}"
status=$?
panel "silent off"
check "a silent switcher stops the list: status 6 or 3" yes "$([ $status -eq 6 ] || [ $status -eq 3 ] && echo yes)"
check "the stop names the step" 1 "$(grep -c '^vaz-ctl: cue: stopped at cue 1 "Before", step 3: PGM 3 not confirmed' "$work/silence.err")"
check "nothing of the cue after it is told" 0 "$(grep -c '"After"' "$work/silence.out")"
# PVW is code 81: the second cue's would be the only one after the silence.
check "nor sent" 0 "$(awk '/ PANEL .* silent on/ { silent = 1 }
  silent && / RX / { for (i = 1; i <= NF; i++) if ($i ~ /^len=/ && $(i + 17) == "81") n++ }
  END { print n + 0 }' "$VAZ_SIM_LOG")"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
