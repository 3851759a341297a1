#!/bin/sh
# Installs the build tree into a fresh prefix and checks what an installed copy needs: the three
# programs (reached through bin/ and telling the project's version), the engine folder with its
# configuration, the user guide, the report templates, the shipped defaults and the marker that
# sends each user's files to the user's folders, and menu entries whose programs and icons exist.
# Usage: check-install-tree.sh BUILD_DIR PREFIX VERSION
set -eu
build=$1
prefix=$2
version=$3
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
need_file() { [ -f "$prefix/$1" ] || fail "missing $1"; }

lib=lib/granel
for program in granel modreport granelctl; do
  [ -x "$prefix/$lib/$program" ] || fail "$lib/$program is not an executable"
  [ "$(readlink "$prefix/bin/$program")" = "../$lib/$program" ] || fail "bin/$program is not a link to ../$lib/$program"
done
for program in granel modreport granelctl; do
  said=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" --version 2>&1) || fail "$program --version failed: $said"
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', not '$program $version'"
done

need_file $lib/firebird/firebird.conf
grep -q '^ServerMode = SuperClassic' "$prefix/$lib/firebird/firebird.conf" || fail "firebird.conf lacks ServerMode"
need_file $lib/firebird/plugins/libEngine12.so
need_file $lib/firebird/firebird.msg
need_file $lib/help/index.html
need_file $lib/svnlog.txt
ls "$prefix/$lib/report/"*.xml >/dev/null 2>&1 || fail "no report templates in $lib/report"
need_file $lib/defaults/otchet.ini
need_file $lib/defaults/titles.xlsx
need_file $lib/defaults/template_12.dotx
need_file $lib/installed

for entry in granel granel-modreport; do
  desktop=share/applications/$entry.desktop
  need_file "$desktop"
  [ -f "$prefix/$desktop" ] || continue
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/$desktop")
  icon=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
  [ -x "$prefix/bin/$exec_name" ] || fail "$desktop starts '$exec_name', not a program in bin/"
  need_file "share/icons/hicolor/scalable/apps/$icon.svg"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/$desktop" || fail "$desktop does not validate"
  fi
done

# Nothing of the tests or benchmarks is installed.
if find "$prefix" -name '*_tests' -o -name '*_bench' | grep -q .; then
  fail "tests or benchmarks were installed"
fi
if [ "$failures" -eq 0 ]; then
  echo "installed tree in $prefix is complete"
  rm -rf "$prefix" # some hundred megabytes of unstripped programs
fi
exit "$failures"
