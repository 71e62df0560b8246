#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the explorer.
#   ./dorn.sh [FOLDER]
set -euo pipefail
DORN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$DORN_ROOT/scripts/packages.sh"

dorn_install_missing "${DORN_RUN_PACKAGES[@]}"
dorn_build "$DORN_ROOT/build/release" Release dorn dorn-list >&2
exec "$DORN_ROOT/build/release/src/app/dorn" "$@"
