#!/bin/sh
# Runs a test program as an ordinary user, the way an office runs the programs: as root through
# setpriv as "nobody" (no home folder, outside the server's group, so the engine's shared lock
# folder is closed to it); as any other user directly. Exit 77 (skipped) when that user cannot
# reach the program.
#   run-as-unprivileged-user.sh PROGRAM [ARGUMENTS...]
set -u
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
  echo "SKIPPED: setpriv is missing" >&2
  exit 77
fi
user=nobody
group=$(id -gn "$user" 2>/dev/null) || { echo "SKIPPED: no user $user" >&2; exit 77; }
if ! setpriv --reuid="$user" --regid="$group" --clear-groups test -x "$program"; then
  echo "SKIPPED: $user cannot reach $program (a folder on its path is closed to other users)" >&2
  exit 77
fi
work=$(mktemp -d)
chmod 0777 "$work"
trap 'rm -rf "$work"' EXIT
# A fresh environment: no runtime folder, a home folder that cannot be written (as for nobody).
setpriv --reuid="$user" --regid="$group" --clear-groups \
  env -i PATH=/usr/bin:/bin HOME=/nonexistent TMPDIR="$work" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  "$program" "$@"
