#!/usr/bin/env bash
# The dissector on real traffic: in the lab, captures what vaz-ctl and the
# simulator exchange, dissects the capture and checks the fields against the
# requests sent and against what vaz-ctl itself decoded. Exits 77 (skipped)
# when the lab cannot run here: no lab script, simulator or vaz-ctl, or no
# rights to make network namespaces.
# Takes the programs from the environment: VAZ_SIM, VAZ_CTL, VAZ_TSHARK, and
# the dissector from VAZ_DISSECTOR (CTest sets them all).
set -uo pipefail
readonly kSkipped=77
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sim=${VAZ_SIM:-} ctl=${VAZ_CTL:-} tshark=${VAZ_TSHARK:-}
dissector=${VAZ_DISSECTOR:-$root/tools/wireshark/vaz6284.lua}

skip() {
  echo "SKIPPED: $*"
  exit $kSkipped
}
[ -x "$root/scripts/lab" ] || skip "no lab script (scripts/lab)"
[ -x "$sim" ] || skip "the simulator is not built"
[ -x "$ctl" ] || skip "vaz-ctl is not built"
[ -n "$tshark" ] || { echo "FAIL: tshark not found (scripts/setup installs it)"; exit 1; }

out=$(mktemp -d /tmp/vaz-wireshark-lab.XXXXXX)
trap 'rm -rf "$out"' EXIT

# The capture needs root, also when the lab runs under sudo.
VAZ_SIM=$sim "$root/scripts/lab" run --devices 1 --as-root -- \
  "$here/lab_capture_session.sh" "$ctl" "$tshark" "$dissector" "$out"
status=$?
[ $status -eq $kSkipped ] && skip "the lab cannot make network namespaces here (needs root)"
if [ $status -ne 0 ]; then
  echo "FAIL: the lab session ended with status $status"
  cat "$out"/*.err 2>/dev/null
  exit 1
fi

state_fields=(pgmCh pvwCh AudioType AudioCh1 AudioVol1 AudioCh2 AudioVol2 TransType WipeType
  FTB PIP_State PIP_Bor_En PIP_Bor_Color PIP_Bor_Width PIP_Size PIP_Rect_X_H PIP_Rect_X_L
  PIP_Rect_Y_H PIP_Rect_Y_L StillState Rate outputReso RtdSource)
fields=(ip.src vaz6284.kind vaz6284.code vaz6284.checksum.status _ws.expert.message
  vaz6284.source vaz6284.wipe vaz6284.output_format vaz6284.pip_x vaz6284.status
  vaz6284.device_name vaz6284.panel_device vaz6284.search.stamp)
for name in "${state_fields[@]}"; do fields+=("vaz6284.state.$name"); done
field_args=()
for name in "${fields[@]}"; do field_args+=(-e "$name"); done

"$tshark" -n -X "lua_script:$dissector" -r "$out/capture.pcap" -Y vaz6284 -T fields \
  -E header=y -E separator=/t -E occurrence=a -E 'aggregator=|' "${field_args[@]}" \
  >"$out/dissected.tsv" 2>"$out/dissect.err" || {
  echo "FAIL: tshark could not read the capture"
  cat "$out/dissect.err"
  exit 1
}

# shellcheck source=tests/support/check.sh
. "$root/tests/support/check.sh"

# FIELD of the first frame of KIND with command CODE.
value() {
  awk -F'\t' -v kind="$1" -v code="$2" -v field="$3" '
    NR == 1 { for (i = 1; i <= NF; i++) column[$i] = i; next }
    $column["vaz6284.kind"] == kind && $column["vaz6284.code"] == code {
      print $column[field]; exit
    }' "$out/dissected.tsv"
}

# Frames that break a rule every frame of a clean exchange keeps.
count_where() {
  awk -F'\t' -v field="$1" -v bad="$2" '
    NR == 1 { for (i = 1; i <= NF; i++) column[$i] = i; next }
    $column[field] ~ bad { n++ }
    END { print n + 0 }' "$out/dissected.tsv"
}

frames=$(($(wc -l <"$out/dissected.tsv") - 1))
echo "$frames frames dissected"
check "at least 12 frames captured" yes "$([ "$frames" -ge 12 ] && echo yes)"
check "frames with a bad checksum" 0 "$(count_where vaz6284.checksum.status '^[^1]')"
check "frames with expert messages" 0 "$(count_where _ws.expert.message '.')"
check "unrecognised frames" 0 "$(count_where vaz6284.kind '^unrecognised$')"

device_ip=$(cat "$out/device_ip")
stamp=$(value request 0xff vaz6284.search.stamp)
check "search request stamp is a date and time: [$stamp]" yes \
  "$([[ $stamp =~ ^20[0-9]{2}-[01][0-9]-[0-3][0-9]\ [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]] && echo yes)"
check "search answer name" "$(cat "$out/device_name")" "$(value 'search answer' 0xff vaz6284.device_name)"
check "search answer sender" "$device_ip" "$(value 'search answer' 0xff ip.src)"
check "search answer panel device" 1 "$(value 'search answer' 0xff vaz6284.panel_device)"

# The state reply, field by field, as vaz-ctl decoded it.
for name in "${state_fields[@]}"; do
  want=$(awk -v name="$name" '$1 == name { print $2 }' "$out/state.txt")
  got=$(value 'state reply' 0x49 "vaz6284.state.$name")
  [[ $got == 0x* ]] && got=$((got))
  check "state $name" "$want" "$got"
done

check "program source request" 9 "$(value request 0x80 vaz6284.source)"
check "wipe request" 0x27 "$(value request 0x92 vaz6284.wipe)"
check "output format request" 0x01 "$(value request 0xa3 vaz6284.output_format)"
check "output format acknowledgement" 0x01 "$(value acknowledgement 0xa3 vaz6284.output_format)"
check "output format status" 0 "$(value acknowledgement 0xa3 vaz6284.status)"
check "PIP X request" 640 "$(value request 0xa0 vaz6284.pip_x)"
check "PIP X acknowledgement" 640 "$(value acknowledgement 0xa0 vaz6284.pip_x)"
check "PIP X status" 0 "$(value acknowledgement 0xa0 vaz6284.status)"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
