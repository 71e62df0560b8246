#!/usr/bin/env bash
# Installs what is missing, builds a release build with Debian's hardening flags and makes
# the Debian package in build/package; a second run only builds what changed.
#   ./package.sh        then: sudo apt-get install ./build/package/dorn_*.deb
set -euo pipefail
DORN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$DORN_ROOT/scripts/packages.sh"

dorn_install_missing "${DORN_RUN_PACKAGES[@]}" "${DORN_PACKAGE_PACKAGES[@]}"
# The flags Debian builds its own packages with, all hardening included; they name the
# folder they are taken in, so always the same one.
cd "$DORN_ROOT"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

dir=$DORN_ROOT/build/package
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$DORN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORN_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "${launcher[@]}" >/dev/null
# As in dorn_build: headers that joined since the last build get their moc step.
find "$dir" -path '*_autogen/timestamp' -delete
cmake --build "$dir" -j2
rm -f "$dir"/dorn_*.deb
cpack --config "$dir/CPackConfig.cmake" -B "$dir" >/dev/null
rm -rf "$dir/_CPack_Packages"
ls "$dir"/dorn_*.deb
