# shellcheck shell=bash
# Sourced by the scripts and tests that run the Windows build under Wine:
# Wine is looked up, and its prefix set, here and nowhere else.
#
#   $wine, $wineserver   Wine's loader and server: from PATH, else from
#                        /usr/lib/wine
#   wine_prefix DIR      exports WINEPREFIX=DIR for every Wine program started
#                        from then on, with Wine's own messages off and Mono
#                        and Gecko never offered (no dialog asks for them)

# shellcheck disable=SC2034 # read by the scripts that source this
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
# shellcheck disable=SC2034
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}
