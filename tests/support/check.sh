# shellcheck shell=bash
# Sourced by the shell tests: one line a check, and a count of the failed.
#
#   check DESCRIPTION EXPECTED ACTUAL   "ok" or "FAIL" with both values
#   $failures                           how many checks failed so far

failures=0
check() {
  if [ "$2" == "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
