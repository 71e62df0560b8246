#!/usr/bin/env bash
# "Show in folder" with no Dorn running: installs the build into a scratch prefix, starts a
# private session bus that finds services there, calls ShowItems, and checks that the bus
# started the installed Dorn through its service file and that it answered.
#   check_activation.sh CMAKE BUILD_DIR SCRATCH_DIR
set -euo pipefail
cmake=$1 build=$2 scratch=$3

rm -rf "$scratch"
mkdir -p "$scratch/shown"
touch "$scratch/shown/item one.txt"
"$cmake" --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log"
export XDG_DATA_DIRS=$scratch/prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
export QT_QPA_PLATFORM=offscreen
export SCRATCH=$scratch

dbus-run-session -- bash -euo pipefail -c '
  fail() { echo "check_activation: $*" >&2; exit 1; }
  bus() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method "org.freedesktop.DBus.$1" "${@:2}"; }
  [ "$(bus NameHasOwner org.freedesktop.FileManager1)" = "(false,)" ] || fail "the name is taken already"

  uri="file://$SCRATCH/shown/item%20one.txt"
  gdbus call --session --timeout 120 --dest org.freedesktop.FileManager1 \
    --object-path /org/freedesktop/FileManager1 \
    --method org.freedesktop.FileManager1.ShowItems "[\"$uri\"]" "\"\"" >/dev/null \
    || fail "ShowItems was not answered"

  pid=$(bus GetConnectionUnixProcessID org.freedesktop.FileManager1 | sed -E "s/.*uint32 ([0-9]+).*/\1/")
  [ -n "$pid" ] || fail "no process owns the name"
  exe=$(readlink "/proc/$pid/exe")
  args=$(tr "\0" " " <"/proc/$pid/cmdline")
  # The process the bus started ends with this session.
  kill "$pid"
  [ "$exe" = "$SCRATCH/prefix/bin/dorn" ] || fail "the name is owned by $exe, not the installed dorn"
  [[ "$args" == *"--service"* ]] || fail "dorn was started as: $args"
  echo "the bus started $exe ($args) and it answered ShowItems"
'
