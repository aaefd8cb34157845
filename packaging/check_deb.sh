#!/usr/bin/env bash
# Builds the .deb with CPack and checks what it would install: the program,
# vaz-ctl, the desktop entry, the icon and the AppStream data, the licence
# (a machine-readable copyright file naming MIT) and the third-party
# notices, the bridge's service (installed, not enabled), the version, the
# library dependencies dpkg worked out, the CJK font it recommends, and
# programs without symbols or debug information.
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
  ./usr/share/doc/va-zeridive/copyright ./usr/share/doc/va-zeridive/THIRD-PARTY-NOTICES \
  ./usr/lib/systemd/system/va-zeridive-bridge@.service ./usr/share/doc/va-zeridive/bridge.conf.example; do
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
recommends=$(dpkg-deb --field "$deb" Recommends)
grep -qw fonts-noto-cjk <<<"$recommends" || { echo "FAIL: fonts-noto-cjk not recommended in [$recommends]"; failures=1; }

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
for program in VA_ZERIDIVE vaz-ctl; do
  sections=$(readelf --section-headers --wide "$unpacked/usr/bin/$program")
  if grep -qE ' \.(symtab|debug_[a-z]+) ' <<<"$sections"; then
    echo "FAIL: /usr/bin/$program keeps its symbols or debug information"
    failures=1
  fi
done
# The service is off until the administrator enables it: nothing under
# /etc/systemd, and no maintainer script that would enable or start it.
if grep -q ' \./etc/systemd/' <<<"$contents"; then
  echo "FAIL: $deb enables a service itself"
  failures=1
fi
dpkg-deb --control "$deb" "$unpacked/DEBIAN"
if grep -lqE 'systemctl|deb-systemd' "$unpacked"/DEBIAN/*; then
  echo "FAIL: a maintainer script of $deb enables or starts a service"
  failures=1
fi
unit=$unpacked/usr/lib/systemd/system/va-zeridive-bridge@.service
# systemd reads the service without a complaint (its program taken from
# the package, not from this machine).
sed "s|/usr/bin/vaz-ctl|$unpacked/usr/bin/vaz-ctl|" "$unit" >"$unpacked/va-zeridive-bridge@check.service"
complaints=$(systemd-analyze verify "$unpacked/va-zeridive-bridge@check.service" 2>&1) ||
  complaints+=" (systemd-analyze failed)"
[ -z "$complaints" ] || { echo "FAIL: systemd finds fault with the bridge's service: $complaints"; failures=1; }
# shellcheck disable=SC2016 # systemd expands it
if ! grep -qx 'ExecStart=/usr/bin/vaz-ctl serve $VAZ_SERVE_OPTIONS' "$unit" ||
  ! grep -qx 'EnvironmentFile=/etc/va-zeridive/bridge-%i.conf' "$unit"; then
  echo "FAIL: the bridge's service does not run vaz-ctl serve with its options file"
  failures=1
fi

[ $failures -eq 0 ] && echo "ok: $deb ($version, $(du -k "$deb" | cut -f1) KB) depends on: $depends; recommends: $recommends"
exit $failures
