#!/usr/bin/env bash
# The Windows installer's own commands, without a Qt for Windows: CPack and
# makensis build a stand-in installer from the very settings the real one
# uses (nsis_check/ around windows_nsis.cmake), and Wine runs it in a
# throwaway prefix on a private X display, for a user whose settings have
# show control on:
#   1. a silent install clears the show-control switch and keeps the rest,
#      and puts nothing on the PATH;
#   2. a silent uninstall keeps the user's settings and removes the
#      installer's vendor key;
#   3. installed again, an uninstall answered "Yes" removes the settings and
#      the then empty vendor key;
#   4. installed through its pages with vaz-ctl on the user's PATH chosen
#      (and the firewall rule refused), its bin\ is on that PATH, and an
#      uninstall takes it off again.
# Skipped (77) without makensis, Wine, Xvfb or xdotool.
set -euo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
# shellcheck source=scripts/wine-env.sh
. "$root/scripts/wine-env.sh"
for tool in makensis "$wine" "$wineserver" Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool"; exit $kSkipped; }
done

readonly kSettings='HKCU\Software\VA_ZERIDIVE\VA_ZERIDIVE'
readonly kSettingsVendor='HKCU\Software\VA_ZERIDIVE'
readonly kInstallerVendor='HKLM\Software\VA_ZERIDIVE developers'
readonly kTitle='VA_ZERIDIVE Uninstall'

work=$(mktemp -d "${TMPDIR:-/tmp}/vaz-check-nsis.XXXXXX")
wine_prefix "$work/wine-prefix"
# shellcheck source=scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...: ok when COMMAND succeeds
  local description=$1
  shift
  if "$@" >/dev/null 2>&1; then
    echo "ok   $description"
  else
    echo "FAIL $description"
    failures=$((failures + 1))
  fi
}
wait_for() {  # wait_for SECONDS COMMAND...: true once COMMAND succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.25
  done
}
has() { "$wine" reg query "$@"; }  # has KEY [/v VALUE]
lacks() { ! has "$@"; }
# Neither the user's PATH nor the machine's names the installation.
path_lacks_program() {
  local paths
  paths=$({
    "$wine" reg query 'HKCU\Environment' /v PATH
    "$wine" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v Path
  } 2>/dev/null)
  grep -qi 'Path' <<<"$paths" && ! grep -qi 'VA_ZERIDIVE' <<<"$paths"
}
# At least N windows of the uninstaller or of the installer (their pages,
# their questions) show.
uninstall_windows() { [ "$(xdotool search --onlyvisible --name "^$kTitle" | wc -l)" -ge "$1" ]; }
setup_windows() { [ "$(xdotool search --onlyvisible --name '^VA_ZERIDIVE Setup' | wc -l)" -ge "$1" ]; }
# Keys go to a page only once it has settled, and the next waits until
# the screen shows what they did.
screen() { import -window root rgb:- 2>/dev/null | md5sum; }
settled() {
  local before
  before=$(screen)
  sleep 0.5
  [ "$(screen)" = "$before" ]
}
changed_from() { [ "$(screen)" != "$1" ]; }
press() {  # press KEY: on the settled screen, then waits for it to change
  local before
  wait_for 30 settled || true
  before=$(screen)
  xdotool key "$1"
  wait_for 30 changed_from "$before" || true
}
user_path_has_bin() { "$wine" reg query 'HKCU\Environment' /v PATH | grep -qF 'VA_ZERIDIVE\bin'; }
# Waits until Wine's programs, the uninstaller's copy of itself among them,
# have ended.
all_ended() {
  timeout 120 "$wineserver" -w || { echo "FAIL Wine's programs still ran after 120 s"; exit 1; }
}

echo "== the stand-in installer (makensis)"
cmake -S "$here/nsis_check" -B "$work/build" >"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log"; exit 1; }
(cd "$work/build" && cpack -G NSIS) >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" "$work"/build/_CPack_Packages/*/NSIS/NSISOutput.log 2>/dev/null; exit 1; }
installer=$(ls "$work"/build/VA_ZERIDIVE-*-win64.exe)
echo "ok   makensis compiled the installer and its uninstaller"

display=""
start_xvfb display -screen 0 1024x768x24 || exit 1
export DISPLAY=$display
timeout 300 "$wine" wineboot --init >/dev/null 2>&1
program_dir="$WINEPREFIX/drive_c/Program Files/VA_ZERIDIVE"
# What the program keeps for a user who turned show control on.
"$wine" reg add "$kSettings\\bridge" /v enabled /t REG_SZ /d true /f >/dev/null
"$wine" reg add "$kSettings\\bridge" /v oscPort /t REG_SZ /d 9000 /f >/dev/null
"$wine" reg add "$kSettings" /v follow /t REG_SZ /d true /f >/dev/null

echo "== silent install, silent uninstall"
timeout 120 "$wine" "$installer" /S
all_ended
check "the installer installed the program" test -f "$program_dir/VA_ZERIDIVE.exe"
check "it cleared the show-control switch" lacks "$kSettings\\bridge" /v enabled
check "and kept the show-control port" has "$kSettings\\bridge" /v oscPort
check "and the other settings" has "$kSettings" /v follow
check "it wrote its install key under its vendor's key" has "$kInstallerVendor"
check "it put nothing on the PATH" path_lacks_program
timeout 120 "$wine" "$program_dir/Uninstall.exe" /S
all_ended
check "the silent uninstall removed the program" test ! -e "$program_dir/VA_ZERIDIVE.exe"
check "and kept the user's settings" has "$kSettings\\bridge" /v oscPort
check "and removed its vendor's key, then empty" lacks "$kInstallerVendor"

echo "== installed again, uninstalled answering Yes"
timeout 120 "$wine" "$installer" /S
all_ended
"$wine" "$program_dir/Uninstall.exe" >/dev/null 2>&1 &
# The confirmation page, its Uninstall button focused; then the question,
# over the progress page.
if wait_for 60 uninstall_windows 1; then
  xdotool key Return
  if wait_for 60 uninstall_windows 2; then
    xdotool key y
    wait_for 60 lacks "$kSettings" || true
  fi
  # The finished page's Close.
  wait_for 60 test ! -e "$program_dir/VA_ZERIDIVE.exe" && sleep 1 && xdotool key Return
fi
all_ended
check "the uninstaller asked, and removed the settings on Yes" lacks "$kSettings"
check "and the settings' vendor key, then empty" lacks "$kSettingsVendor"
check "and the program" test ! -e "$program_dir/VA_ZERIDIVE.exe"

echo "== installed through its pages: vaz-ctl on the user's PATH, no firewall rule"
"$wine" "$installer" >/dev/null 2>&1 &
# The welcome page, the licence, the options (the third choice: the current
# user's PATH), the folder and the Start menu folder, each by its default
# button; then the firewall question, over the progress page, and the
# finished page's Finish.
if wait_for 60 setup_windows 1; then
  for key in Return Return Down Down Return Return Return; do press "$key"; done
  wait_for 60 setup_windows 2 && press n
  wait_for 60 test -e "$program_dir/Uninstall.exe" && press Return
fi
all_ended
check "the PATH option put its bin folder on the user's PATH" user_path_has_bin
check "which holds vaz-ctl.cmd" test -f "$program_dir/bin/vaz-ctl.cmd"
timeout 120 "$wine" "$program_dir/Uninstall.exe" /S
all_ended
check "the uninstall took it off the PATH" path_lacks_program

[ $failures -eq 0 ]
