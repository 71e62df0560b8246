#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it as a user's machine would meet
# it: lintian, the desktop entry, the AppStream data, the service file, and the unpacked
# programs answering --version and --help.
#   check_package.sh CPACK BUILD_DIR SCRATCH_DIR VERSION DESKTOP_ID
set -euo pipefail
cpack=$1 build=$2 scratch=$3 version=$4 id=$5

fail() {
  echo "check_package: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/dorn_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one dorn_*.deb in $scratch"
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Computed by dpkg-shlibdeps from the programs, with the plug-ins Qt loads at run time.
for needed in libqt6core6 libqt6widgets6 libqt6dbus6 libglib2.0-0 libgsf-1-114 libc6 qt6-qpa-plugins libqt6svg6; do
  grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed"
done

# Errors fail; warnings are listed.
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
[ $status -eq 0 ] || fail "lintian reports errors"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" \
  || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
  || fail "the AppStream data has no release $version"
zcat "$root/usr/share/doc/dorn/changelog.gz" | head -1 | grep -q "^dorn ($version)" \
  || fail "the changelog's newest entry is not $version"
grep -qx 'Exec=/usr/bin/dorn --service' "$root/usr/share/dbus-1/services/"*.service \
  || fail "the service file does not start /usr/bin/dorn"
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  [ -s "$root/usr/share/icons/hicolor/$size/apps/$id.png" ] || fail "no $size icon"
done
for page in man1/dorn.1.gz man1/dorn-list.1.gz man1/dorn-index.1.gz ja/man1/dorn.1.gz ja/man1/dorn-list.1.gz \
            ja/man1/dorn-index.1.gz; do
  [ -s "$root/usr/share/man/$page" ] || fail "no manual page $page"
done

export QT_QPA_PLATFORM=offscreen
out=$("$root/usr/bin/dorn-list" --version) || fail "dorn-list --version failed"
[ "$out" = "dorn-list $version" ] || fail "dorn-list --version says: $out"
out=$("$root/usr/bin/dorn" --version) || fail "dorn --version failed"
[ "$out" = "dorn $version" ] || fail "dorn --version says: $out"
out=$("$root/usr/bin/dorn" --help) || fail "dorn --help failed"
grep -q -- '--select' <<<"$out" || fail "dorn --help does not list --select"
out=$("$root/usr/bin/dorn-list" --help) || fail "dorn-list --help failed"
grep -q -- '--xls' <<<"$out" || fail "dorn-list --help does not list --xls"
echo "package checks passed"
