#!/usr/bin/env bash
# Scenes against a simulated switcher in the lab: a scene saved with
# vaz-ctl, every setting then changed on the switcher's own front panel, the
# scene recalled and a state read compared with the saved file; a bad file
# and a dry run send nothing; the air kept when asked; and the same by OSC
# through vaz-ctl serve, with its feedback. Without the lab's rights it exits
# 77 (skipped). CTest sets VAZ_SIM and VAZ_CTL.
set -uo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" != session ]; then
  # shellcheck disable=SC2015 # skipped when either is missing
  [ -x "${VAZ_SIM:-}" ] && [ -x "${VAZ_CTL:-}" ] || { echo "SKIPPED: simulator or vaz-ctl not built"; exit $kSkipped; }
  for tool in oscsend oscdump; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (scripts/setup --dev installs it)"; exit 1; }
  done
  "$root/scripts/lab" run --devices 1 -- "$0" session
  status=$?
  [ $status -eq $kSkipped ] && echo "SKIPPED: the lab needs root (network namespaces)"
  exit $status
fi

# Inside the lab, on the panel side.
work=$(mktemp -d /tmp/vaz-scene-lab.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Scenes saved by name, and the last known state, go to the run's own folder.
export VAZ_DATA_DIR=$work/data

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"
ctl() { "$VAZ_CTL" "$@"; }
panel() { printf '%s\n' "$@" >"$VAZ_SIM_CONTROL"; sleep 0.2; }
settings() {  # settings FILE: the scene's settings, information left out
  grep -v -e '"saved"' -e '"switcher"' "$1"
}
# Every setting away from where the scene has it, as the switcher's own
# keys and menus would leave it.
change_everything() {
  panel "set pgmCh 4" "set pvwCh 3" "set AudioType 1" "set AudioCh1 5" "set AudioVol1 20" \
    "set AudioCh2 6" "set AudioVol2 90" "set TransType 2" "set WipeType 6" "set FTB 1" \
    "set PIP_State 1" "set PIP_Bor_En 0" "set PIP_Bor_Color 3" "set PIP_Bor_Width 6" \
    "set PIP_Size 1" "set PIP_Rect_X_H 1" "set PIP_Rect_X_L 0" "set PIP_Rect_Y_H 0" \
    "set PIP_Rect_Y_L 200" "set StillState 1" "set Rate 2" "set outputReso 13"
}
field() { ctl state | awk -v name="$1" '$1 == name { print $2 }'; }

ctl scene save "$work/start.json" >/dev/null
check "save writes the scene" 0 $?
check "the scene holds every setting" 20 "$(grep -c '^  "[a-z0-9-]*": ' "$work/start.json" | awk '{ print $1 - 3 }')"
change_everything
check "the front panel changed the program" 4 "$(field pgmCh)"

printf '{\n  "version": 1,\n  "pip-size": "huge"\n}\n' >"$work/bad.json"
err=$(ctl scene recall "$work/bad.json" 2>&1 >/dev/null)
check "a bad file ends with status 2" 2 $?
check "a bad file is told with its line" 1 "$(grep -c 'line 3: pip-size takes small, medium or large (nothing sent)' <<<"$err")"
out=$(ctl scene recall --dry-run "$work/start.json")
check "a dry run ends with status 0" 0 $?
check "a dry run names a change" 1 "$(grep -c 'PIP size medium → small' <<<"$out")"
check "a dry run leaves the format unless asked" 1 "$(grep -c 'left as they are: output format 1080p25 → 1080p60' <<<"$out")"
check "nothing was sent: the program is still 4" 4 "$(field pgmCh)"

out=$(ctl scene recall --keep-air "$work/start.json")
check "recall keeping the air ends with status 0" 0 $?
check "it sets every setting but the air and the format" "15 of 15 set" "$(tail -n 1 <<<"$out")"
check "the air was kept" "4 1" "$(field pgmCh) $(field FTB)"

out=$(ctl scene recall --with-format "$work/start.json")
check "recall ends with status 0" 0 $?
check "every setting is set" "20 of 20 set" "$(tail -n 1 <<<"$out")"
ctl scene save "$work/after.json" >/dev/null
check "a state read after the recall is the saved scene" "$(settings "$work/start.json")" "$(settings "$work/after.json")"

# By OSC, through serve, into the scenes folder.
feedback=$work/feedback.txt log=$work/serve.log
oscdump -L 9001 >"$feedback" 2>&1 &
pids+=($!)
ctl serve --feedback 127.0.0.1:9001 2>"$log" &
pids+=($!)
wait_for() {  # wait_for DESCRIPTION FILE TEXT: ten seconds at most
  local i
  for ((i = 0; i < 200; i++)); do
    grep -qF -- "$3" "$2" 2>/dev/null && { echo "ok   $1"; return 0; }
    sleep 0.05
  done
  echo "FAIL $1: no line with [$3] in $2"
  failures=$((failures + 1))
}
wait_for "serve feeds back" "$feedback" "/vaz/online i 1"
oscsend 127.0.0.1 9000 /vaz/scene/save s "the start"
wait_for "a save by OSC is told" "$feedback" '/vaz/scene/done sii "the start" 20 20'
check "it is in the scenes folder" "$(settings "$work/start.json")" "$(settings "$VAZ_DATA_DIR/scenes/the start.json")"
oscsend 127.0.0.1 9000 /vaz/scene/recall s "../start"
wait_for "a path is refused" "$log" "expects a scene's name"
change_everything
oscsend 127.0.0.1 9000 /vaz/scene/recall s "the start"
wait_for "a recall by OSC is told" "$feedback" '/vaz/scene/done sii "the start" 19 19'
check "the recall by OSC set the program" 1 "$(field pgmCh)"
check "and left the format, as show control does" 13 "$(field outputReso)"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
