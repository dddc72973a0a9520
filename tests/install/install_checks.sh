# shellcheck shell=bash
# Checks shared by the installation tests, sourced by them. Every check that fails says what it
# expected and ends the test with status 1.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_logged <log> <command...>: runs the command with its output in <log>, shown on failure.
run_logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$* (status $?)"; }
}

# expect_app_folder <app folder> <source folder>: the executable, the component's libraries, the
# three plug-ins and the forms, icons and compiled translations of resources/.
expect_app_folder() {
  local app=$1 source=$2 name
  local wanted=(quarvel libqv_widget.so libbaselib.so plugins/localfs.so plugins/archive.so
    plugins/disk.so)
  for name in "$source"/resources/ui/*.ui; do wanted+=("ui/${name##*/}"); done
  for name in "$source"/resources/icons/*; do wanted+=("icons/${name##*/}"); done
  for name in "$source"/resources/translations/*.ts; do
    name=${name##*/}
    wanted+=("translations/${name%.ts}.qm")
  done
  for name in "${wanted[@]}"; do
    [ -f "$app/$name" ] || fail "$app/$name is not installed"
  done
  [ -x "$app/quarvel" ] || fail "$app/quarvel is not executable"
}

# expect_desktop_files <prefix>: the menu entry, the compressed man page and the icons under
# <prefix>/share, where desktops and man look.
expect_desktop_files() {
  local name
  for name in applications/quarvel.desktop man/man1/quarvel.1.gz \
    icons/hicolor/scalable/apps/quarvel.svg icons/hicolor/48x48/apps/quarvel.png; do
    [ -f "$1/share/$name" ] || fail "$1/share/$name is not installed"
  done
}

# expect_link <link> <target>: <link> is a symbolic link whose text is <target>.
expect_link() {
  [ -L "$1" ] || fail "$1 is not a symbolic link"
  [ "$(readlink "$1")" = "$2" ] || fail "$1 points to $(readlink "$1"), not $2"
}

# expect_runpaths <prefix> <app folder>: libqv_widget.so finds libbaselib.so through $ORIGIN,
# and no other installed file has a run path; every ELF file under <prefix> is the application's
# or a plug-in, so that no test, benchmark or fuzz target is installed.
expect_runpaths() {
  local prefix=$1 app=$2 file name wanted found
  while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] || continue # "\x7fELF"
    name=${file#"$app"/}
    case $name in
      libqv_widget.so) wanted=\$ORIGIN ;;
      quarvel | libbaselib.so | plugins/*.so) wanted= ;;
      *) fail "unexpected executable or library installed: $file" ;;
    esac
    found=$(readelf -d "$file" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p')
    [ "$found" = "$wanted" ] || fail "$file has the run path '$found', not '$wanted'"
  done < <(find "$prefix" -type f -print0)
}

# quarvel_rows <output prefix> <command...>: runs the command (quarvel with its arguments, or a
# tool that starts it) with --verbose --print-tree from the root folder, its standard output in
# <output prefix>.out and its standard error (the log) in <output prefix>.log, and prints the
# name and size of each listed row. The caller sets up the environment (offscreen, settings).
quarvel_rows() {
  local out=$1
  shift
  (cd / && "$@" --verbose --print-tree >"$out.out" 2>"$out.log") ||
    { cat "$out.log" >&2; fail "$* (status $?)"; }
  awk -F '\t' '$1 == "row" { print $2 "\t" $3 }' "$out.out"
}

# expect_same <what> <expected> <found>
expect_same() {
  [ "$2" = "$3" ] || fail "$1: expected
$2
found
$3"
}
