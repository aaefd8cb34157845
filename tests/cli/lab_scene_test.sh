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

# A scene is written whole or not at all, never through a link, and never
# into a folder that is not there: each refusal ends with status 2.
echo victim >"$work/victim.txt"
save_refused() {  # save_refused DESCRIPTION FILE REASON
  local err status
  err=$(timeout 20 "$VAZ_CTL" scene save "$2" 2>&1 >/dev/null)
  status=$?
  check "$1: status 2" 2 $status
  check "$1: told why" 1 "$(grep -c -- "$3 (not saved)" <<<"$err")"
}
ln -s victim.txt "$work/link.json"
save_refused "a save onto a link" "$work/link.json" ": is a symbolic link"
check "the link still points at its file" victim.txt "$(readlink "$work/link.json")"
mkfifo "$work/fifo.json"
save_refused "a save onto a FIFO" "$work/fifo.json" ": is a FIFO"
check "the FIFO is still one" yes "$([ -p "$work/fifo.json" ] && echo yes)"
mkdir "$work/folder.json"
save_refused "a save onto a folder" "$work/folder.json" ": is a folder"
save_refused "a save into a missing folder" "$work/no/such/x.json" ": no such folder"
check "no folder was made" no "$([ -e "$work/no" ] && echo yes || echo no)"
ln -s victim.txt "$work/planted.json.new"
ctl scene save "$work/planted.json" >/dev/null
check "a link planted beside the file is not written through" "0 victim" "$? $(cat "$work/victim.txt")"
check "the scene is a file of its own" yes "$([ -f "$work/planted.json" ] && [ ! -L "$work/planted.json" ] && echo yes)"
# A full disk, in a mount namespace of this check's own.
mkdir "$work/small"
# shellcheck disable=SC2016 # expanded by the inner shell
full=$(unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs "$1" || exit 77
  head -c 1000000 /dev/zero >"$1/filler" 2>/dev/null
  "$2" scene save "$1/x.json" 2>&1 >/dev/null; echo "status $?"
  ls -A "$1"' _ "$work/small" "$VAZ_CTL")
if [ $? -eq 77 ]; then
  echo "skip a save onto a full disk: no tmpfs can be mounted here"
else
  check "a save onto a full disk is told with the system's reason" 1 "$(grep -c 'cannot write: No space left on device (not saved)' <<<"$full")"
  check "and ends with status 2, leaving nothing" "status 2 filler" "$(grep -v 'vaz-ctl' <<<"$full" | tr '\n' ' ' | sed 's/ $//')"
fi
ctl scene recall "$work/missing.json" >/dev/null 2>&1
check "a recall of a missing file ends with status 2" 2 $?

# By OSC, through serve, into the scenes folder.
feedback=$work/feedback.txt log=$work/serve.log
oscdump -L 9001 >"$feedback" 2>&1 &
pids+=($!)
"$VAZ_CTL" serve --feedback 127.0.0.1:9001 2>"$log" &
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

# A save or recall by OSC that fails is told as failed, never as done.
oscsend 127.0.0.1 9000 /vaz/scene/recall s "never saved"
wait_for "a recall of a scene not saved is told as failed" "$feedback" '/vaz/scene/failed ss "never saved" "cannot be read: '
wait_for "serve's log says it was not recalled" "$log" 'scene never saved: cannot be read: No such file or directory, not recalled'
printf '{\n  "version": 1,\n  "pip-size": "huge"\n}\n' >"$VAZ_DATA_DIR/scenes/bad one.json"
oscsend 127.0.0.1 9000 /vaz/scene/recall s "bad one"
wait_for "a recall of a bad file is told as failed, with its line" "$feedback" '/vaz/scene/failed ss "bad one" "line 3: pip-size takes small, medium or large"'
mv "$VAZ_DATA_DIR/scenes" "$work/scenes-aside"
echo "in the way" >"$VAZ_DATA_DIR/scenes"
oscsend 127.0.0.1 9000 /vaz/scene/save s "cannot go"
wait_for "a save that cannot be written is told as failed" "$feedback" '/vaz/scene/failed ss "cannot go" "cannot make its folder: '
wait_for "serve's log says it was not saved" "$log" 'scene cannot go: cannot make its folder: '
rm "$VAZ_DATA_DIR/scenes"
mv "$work/scenes-aside" "$VAZ_DATA_DIR/scenes"
check "no failure is told as done" 0 "$(grep -c -e '/vaz/scene/done sii "never saved"' -e '/vaz/scene/done sii "bad one"' -e '/vaz/scene/done sii "cannot go"' "$feedback")"
check "nor logged as saved or recalled" 0 "$(grep -c '0 of 0 settings' "$log")"

# Off for a while and back with other settings: serve sets the state before
# aside; a restart, still on those settings, keeps it.
fed_back_since() {  # fed_back_since LINES TEXT: the text after the first LINES lines, ten seconds at most
  local i
  for ((i = 0; i < 200; i++)); do
    tail -n +"$(($1 + 1))" "$feedback" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  return 1
}
lines=$(wc -l <"$feedback")
panel "silent on"
sleep 6
change_everything
panel "silent off"
fed_back_since "$lines" '/vaz/pgm i 4'
check "serve read the switcher back" 0 $?
restore_check() {  # restore_check WHEN
  local out
  out=$(ctl scene recall --last-known --dry-run)
  check "$1: a restore ends with status 0" 0 $?
  check "$1: it says when its state was read" 1 "$(grep -c '^the last known settings of SIM1, as read at 20[0-9-]*T[0-9:]*Z$' <<<"$out")"
  check "$1: it would restore the settings before" 1 "$(grep -c 'PIP size medium → small' <<<"$out")"
}
restore_check "after the silence"
kill "${pids[1]}"  # serve itself, not a subshell: it holds the OSC port
wait "${pids[1]}" 2>/dev/null
lines=$(wc -l <"$feedback")
"$VAZ_CTL" serve --feedback 127.0.0.1:9001 2>"$log" &
pids[1]=$!
fed_back_since "$lines" '/vaz/online i 1'
check "serve started again and read the switcher" 0 $?
restore_check "after one more start"
out=$(ctl scene recall --last-known)
check "the restore ends with status 0" 0 $?
check "it sets what it sends" 1 "$(grep -c '^1[0-9] of 1[0-9] set$' <<<"$out")"
check "the restore set the PIP size back" 0 "$(field PIP_Size)"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
