#!/bin/sh
# scripts/make-samples makes the whole set, which the real plug-ins open; a second run leaves it
# alone, a partial set is made whole, and a folder of other files is refused rather than mixed
# with samples.
# Usage: check_samples.sh <make-samples> <quarvel executable>
set -eu
make_samples=$1
quarvel=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
samples=$work/samples
fail() { echo "$*"; exit 1; }

"$make_samples" "$samples" || fail "make-samples failed"
names=$(cd "$samples" && ls -A | tr '\n' ' ')
[ "$names" = "README.txt gpt-disk.img nested.zip secret.zip split.img.001 split.img.002 split.img.003 " ] ||
  fail "Unexpected sample files: $names"

before=$(ls -li --full-time "$samples")
"$make_samples" "$samples" || fail "A second run failed"
[ "$(ls -li --full-time "$samples")" = "$before" ] || fail "A second run changed the samples"

rm "$samples/secret.zip" "$samples/split.img.002"
"$make_samples" "$samples" || fail "A partial set was not made whole"
[ "$(cd "$samples" && ls -A | tr '\n' ' ')" = "$names" ] || fail "The partial set was not made whole"

mkdir "$work/other"
touch "$work/other/mine.txt"
if "$make_samples" "$work/other" 2>/dev/null; then
  fail "A folder of other files was accepted"
fi
[ "$(ls -A "$work/other")" = "mine.txt" ] || fail "The folder of other files was changed"

# expect_rows <sample> <row name...>: entering the sample shows rows of these names.
expect_rows() {
  sample=$1
  shift
  tree=$(QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config "$quarvel" --jump "$samples/$sample" --enter --print-tree 2>&1)
  for name in "$@"; do
    printf '%s\n' "$tree" | grep -q "^row	$name" || fail "$sample shows no row $name:
$tree"
  done
}
expect_rows nested.zip floppy.img
expect_rows gpt-disk.img "1 data" "2 linux"
expect_rows split.img.001 parts.txt lines.txt
expect_rows secret.zip secret.txt

# The partitions' file systems lie at the partitions' starts: The Sleuth Kit finds their files.
# expect_files <partition name> <file name...>
expect_files() {
  start=$(mmls "$samples/gpt-disk.img" | awk -v name="$1" '$NF == name { print $3 + 0 }')
  [ -n "$start" ] || fail "gpt-disk.img has no partition $1"
  shift
  files=$(fls -r -o "$start" "$samples/gpt-disk.img" 2>&1) || fail "No file system at $start: $files"
  for name in "$@"; do
    printf '%s\n' "$files" | grep -q "	$name\$" || fail "Partition at $start has no $name: $files"
  done
}
expect_files data readme.txt photos.txt
expect_files linux fstab hostname hello.txt
