#!/usr/bin/env bash
# Builds the .deb with CPack and checks what it would install: the program,
# vaz-ctl, the desktop entry, the icon and the AppStream data, the licence
# (a machine-readable copyright file naming MIT) and the third-party
# notices, the version, and the library dependencies dpkg worked out.
set -euo pipefail
build_dir=$1
cd "$build_dir"
rm -f va-zeridive_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls va-zeridive_*.deb)
contents=$(dpkg-deb --contents "$deb")
failures=0
for path in ./usr/bin/VA_ZERIDIVE ./usr/bin/vaz-ctl ./usr/share/applications/va-zeridive.desktop \
  ./usr/share/icons/hicolor/64x64/apps/va-zeridive.png \
  ./usr/share/metainfo/io.github.vazeridive.VA_ZERIDIVE.metainfo.xml \
  ./usr/share/doc/va-zeridive/copyright ./usr/share/doc/va-zeridive/THIRD-PARTY-NOTICES; do
  grep -q " $path\$" <<<"$contents" || { echo "FAIL: $deb lacks $path"; failures=1; }
done
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/va-zeridive/copyright 2>/dev/null || true)
if ! grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' <<<"$copyright" ||
  ! grep -q '^License: MIT$' <<<"$copyright"; then
  echo "FAIL: the copyright file is not machine-readable or names no MIT licence"
  failures=1
fi
version=$(dpkg-deb --field "$deb" Version)
[ "$version" = "$(grep -oP 'project\(VA_ZERIDIVE VERSION \K[0-9.]+' "$(dirname "$0")/../CMakeLists.txt")" ] ||
  { echo "FAIL: package version $version"; failures=1; }
depends=$(dpkg-deb --field "$deb" Depends)
grep -q libqt6widgets6 <<<"$depends" || { echo "FAIL: no Qt dependency in [$depends]"; failures=1; }
[ $failures -eq 0 ] && echo "ok: $deb ($version) depends on: $depends"
exit $failures
