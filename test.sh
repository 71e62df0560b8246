#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
#   ./test.sh [ctest arguments]
set -euo pipefail
DORN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$DORN_ROOT/scripts/packages.sh"

dorn_install_missing "${DORN_RUN_PACKAGES[@]}" "${DORN_TEST_PACKAGES[@]}"
dorn_build "$DORN_ROOT/build/test" RelWithDebInfo

export QT_QPA_PLATFORM=offscreen
cd "$DORN_ROOT/build/test"
ctest --output-on-failure --no-tests=error -j2 "$@"
