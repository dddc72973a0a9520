#!/bin/sh
# The man page's OPTIONS list the options of "quarvel --help", no more and no fewer.
# Usage: check_man_options.sh <quarvel executable> <quarvel.1>
set -eu
quarvel=$1
page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# In the help text an option line starts with two spaces and a dash; its options end where
# three spaces lead to the description.
LC_ALL=C LANGUAGE= "$quarvel" --help >"$work/help"
sed -n 's/^  \(-[^ ].*\)/\1/p' "$work/help" | sed 's/   .*//' \
  | grep -o -- '--*[a-z][a-z-]*' | sort -u >"$work/help_options"
[ -s "$work/help_options" ] || { echo "No option found in quarvel --help:"; cat "$work/help"; exit 1; }

# In the man page each option heads a tagged paragraph: the line after .TP in the OPTIONS section.
awk '/^\.SH/ { in_options = ($2 == "OPTIONS") } in_options && tag { print } { tag = ($0 == ".TP") }' \
  "$page" | sed 's/\\-/-/g' | grep -o -- '--*[a-z][a-z-]*' | sort -u >"$work/page_options"

if ! diff -u "$work/help_options" "$work/page_options" >"$work/diff"; then
  echo "The options of quarvel --help (-) and of the man page's OPTIONS (+) differ:"
  cat "$work/diff"
  exit 1
fi
