#!/bin/sh
# Makes the Firebird root folder that ships beside the programs: a copy of the system's engine
# folder (plugins, character sets, messages) whose firebird.conf lets several programs of one
# workstation open the same database file through the embedded engine at once (granel and the
# modreport it starts). Usage: make-firebird-root.sh SOURCE_ROOT SYSTEM_CONF DESTINATION
set -e
src=$1
conf=$2
dest=$3
rm -rf "$dest.tmp"
mkdir -p "$dest.tmp"
# Symbolic links are followed: the engine resolves some paths from the root it was given.
for entry in "$src"/*; do
  name=$(basename "$entry")
  case "$name" in include|firebird.conf) continue ;; esac
  cp -rL "$entry" "$dest.tmp/$name"
done
{
  [ -f "$conf" ] && cat "$conf"
  echo
  echo "# Several processes share a database file through the lock table (embedded engine)."
  echo "ServerMode = SuperClassic"
} > "$dest.tmp/firebird.conf"
rm -rf "$dest"
mv "$dest.tmp" "$dest"
