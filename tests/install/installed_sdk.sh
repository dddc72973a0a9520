#!/usr/bin/env bash
# The installation as a user and a plug-in author meet it: cmake --install into a scratch prefix
# lays out the application folder, its link and run paths; the example plug-in is built against
# the installed SDK alone and installed beside the other plug-ins; and the installed quarvel,
# started through its link, lists the lines of CSV files with it.
# Usage: installed_sdk.sh <build folder> <source folder> <work folder>
set -euo pipefail
build=$1 source=$2 work=$3
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/install_checks.sh"

rm -rf "$work"
mkdir -p "$work/data"
export XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
prefix=$work/prefix
app=$prefix/lib/quarvel

run_logged "$work/install.log" cmake --install "$build" --prefix "$prefix"
expect_app_folder "$app" "$source"
expect_desktop_files "$prefix"
expect_link "$prefix/bin/quarvel" ../lib/quarvel/quarvel
[ -f "$prefix/include/qv/item.h" ] || fail "include/qv/item.h is not installed"
[ -f "$prefix/include/qv/name_escape.h" ] || fail "include/qv/name_escape.h is not installed"
# The host contract compiles on its own, with Qt and the installed headers alone.
printf '#include <qv/widget.h>\nstatic_assert(qv::widget_contract_version >= 2);\n' >"$work/host.cpp"
# shellcheck disable=SC2046 # Qt's flags are words
run_logged "$work/host-compile.log" c++ -std=c++17 -fsyntax-only -fPIC -isystem "$prefix/include" \
  $(pkg-config --cflags Qt6Widgets) "$work/host.cpp"
# The library says which release of the contract it was built with.
exports=$(nm -D --defined-only "$app/libqv_widget.so" | awk '$2 == "T" { print $3 }' | sort | xargs)
expect_same "the exports of libqv_widget.so" "create_widget widget_contract" "$exports"
expect_runpaths "$prefix" "$app"

# The example plug-in, built with the package and the header of the prefix, not of this tree.
example=$work/example
run_logged "$work/example-configure.log" cmake -S "$source/examples/plugin" -B "$example" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
grep -q "^QuarvelPlugin_DIR:PATH=$prefix/" "$example/CMakeCache.txt" ||
  fail "the example did not find the installed package: $(grep QuarvelPlugin_DIR "$example/CMakeCache.txt")"
grep -q -- "-isystem $prefix/include " "$example/compile_commands.json" ||
  fail "the example is not compiled with the installed header"
! grep -q -- "$source/include" "$example/compile_commands.json" ||
  fail "the example is compiled with the header of the source tree"
run_logged "$work/example-build.log" cmake --build "$example"
run_logged "$work/example-install.log" cmake --install "$example" --prefix "$prefix"
[ -f "$app/plugins/csv.so" ] || fail "the example's install did not put csv.so into $app/plugins"
# quarvel_add_plugin hides everything but what the plug-in marks as its exports.
exports=$(nm -D --defined-only "$app/plugins/csv.so" | awk '$2 == "T" { print $3 }' | sort | xargs)
expect_same "the exports of csv.so" "id load open" "$exports"
expect_runpaths "$prefix" "$app"

# csv_case <file> <content (printf format)> <expected rows> [<expected log text>]: the file,
# entered in the installed quarvel started through its link, lists the expected rows.
csv_case() {
  local file=$work/data/$1 rows
  # shellcheck disable=SC2059 # the content is a format, for its escapes
  printf "$2" >"$file"
  rows=$(quarvel_rows "$work/$1" "$prefix/bin/quarvel" --jump "$file" --enter)
  expect_same "the rows of $1" "$3" "$rows"
  grep -qF "loaded plugin $app/plugins/csv.so" "$work/$1.log" ||
    fail "quarvel did not load the plug-in from $app/plugins; its log is in $work/$1.log"
  [ -z "${4:-}" ] || grep -qF "$4" "$work/$1.log" || fail "no '$4' in the log of $1"
}

# Lines, not fields: a quoted comma stays in its line; the line ends ("\r\n" too) are not part of
# the data, an empty line is a line, and the last one needs no line end. The numbers have one
# width, so that the rows sort in the file's order.
csv_case Stock.CSV 'id,fruit\r\n1,apple\n\n2,pear\n3,fig\n4,kiwi\n5,lime\n6,plum\n7,date\n8,"grape, red"' \
  $'line 01\t8 bytes\nline 02\t7 bytes\nline 03\t0 bytes\nline 04\t6 bytes\nline 05\t5 bytes
line 06\t6 bytes\nline 07\t6 bytes\nline 08\t6 bytes\nline 09\t6 bytes\nline 10\t14 bytes'
csv_case short.csv 'a,b\n' $'line 1\t3 bytes'
# Declined, so that the explorer shows the file's own data as a row: another name, and a .csv
# file that holds a NUL byte (with a trace of the plug-in, prefixed with its library).
csv_case notes.txt 'a,b\n' $'1. notes.txt\t4 bytes'
csv_case binary.csv 'a,b\0\n' $'1. binary.csv\t5 bytes' \
  "$app/plugins/csv.so> csv: binary.csv is not a text file; not opened"

echo "installed application, SDK and example plug-in: all checks passed"
