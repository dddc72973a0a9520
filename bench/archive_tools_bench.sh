#!/usr/bin/env bash
# Entering large archives with quarvel against the command-line tools, whole process against
# whole process: `quarvel --jump Z --enter --print-tree` beside `bsdtar -tf Z`, `unzip -l Z` and
# `7zz l Z`, their output read through a pipe. Each pair runs in turn, ours first, after one warm-up of each (page cache warm); the
# rows give the median of the pairs' ratios of wall time with their smallest and largest, and the
# medians of both sides. Peak memory is the largest resident set of the whole process
# (/usr/bin/time), per entry of the archive.
#
#   bench/archive_tools_bench.sh QUARVEL [ROUNDS]
#
# QUARVEL is the quarvel of a Release build (build-release/bin/quarvel); ROUNDS defaults to 5.
# ARCHIVE_BENCH_QUICK=1 leaves out the archives of a million entries and more. Both sides run
# with TZ=:/etc/localtime, so that neither re-reads the zone file for each time it converts.
# The archives are made in a temporary folder and deleted again.
set -euo pipefail

quarvel=$(realpath "${1:?usage: $0 QUARVEL [ROUNDS]}")
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=:/etc/localtime QT_QPA_PLATFORM=offscreen
# libarchive's zip writer grows its central directory in small steps: without a large top pad
# glibc returns and takes memory for each of them, which makes a zip of a million entries take
# minutes instead of seconds.
make_env=(env GLIBC_TUNABLES=glibc.malloc.top_pad=268435456:glibc.malloc.trim_threshold=1073741824)

# COUNT empty files entry-NNNNNNN in one folder, as an mtree description for bsdtar.
flat_mtree() {
  awk -v n="$1" 'BEGIN { print "#mtree"
    for (i = 1; i <= n; i++) printf "entry-%07d type=file mode=0644 size=0 time=1600000000.0\n", i }'
}

# FOLDERS folders of PER empty files each.
folders_mtree() {
  awk -v d="$1" -v n="$2" 'BEGIN { print "#mtree"
    for (f = 1; f <= d; f++) {
      printf "d%03d type=dir mode=0755 time=1600000000.0\n", f
      for (i = 1; i <= n; i++) printf "d%03d/f%05d type=file mode=0644 size=0 time=1600000000.0\n", f, i
    } }'
}

# Runs the command with its output read through a pipe and thrown away, as a reader of it would
# take it; prints "SECONDS PEAK_KIB".
run_once() {
  local start end peak
  start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/peak" "$@" 2>/dev/null | cat >/dev/null
  end=$EPOCHREALTIME
  peak=$(tail -n 1 "$work/peak")
  awk -v s="$start" -v e="$end" -v p="$peak" 'BEGIN { printf "%.4f %s\n", e - s, p }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# LABEL ENTRIES ARCHIVE PEER...: ours against the peer command, alternated.
compare() {
  local label=$1 entries=$2 archive=$3
  shift 3
  local ours=("$quarvel" --jump "$archive" --enter --print-tree)
  run_once "${ours[@]}" >/dev/null
  run_once "$@" >/dev/null
  : >"$work/pairs"
  for ((round = 0; round < rounds; round++)); do
    read -r our_s our_kib < <(run_once "${ours[@]}")
    read -r peer_s peer_kib < <(run_once "$@")
    echo "$our_s $peer_s $our_kib" >>"$work/pairs"
  done
  local ratio low high ours_s peer_s per_entry
  ratio=$(awk '{ print $1 / $2 }' "$work/pairs" | median)
  low=$(awk '{ print $1 / $2 }' "$work/pairs" | sort -g | head -n 1)
  high=$(awk '{ print $1 / $2 }' "$work/pairs" | sort -g | tail -n 1)
  ours_s=$(awk '{ print $1 }' "$work/pairs" | median)
  peer_s=$(awk '{ print $2 }' "$work/pairs" | median)
  per_entry=$(awk -v n="$entries" '{ print $3 * 1024 / n }' "$work/pairs" | median)
  printf '%-44s %-10s %7.3f %7.3f..%-7.3f %8.3f %8.3f %8.0f\n' "$label" "$1 $2" "$ratio" "$low" "$high" \
    "$ours_s" "$peer_s" "$per_entry"
}

(cd "$work" && flat_mtree 100000 >flat.mtree && "${make_env[@]}" bsdtar --format zip -cf 100k.zip @flat.mtree)
if [ "${ARCHIVE_BENCH_QUICK:-0}" != 1 ]; then
  (cd "$work" && flat_mtree 1000000 >flat.mtree && "${make_env[@]}" bsdtar --format zip -cf 1m.zip @flat.mtree)
  (cd "$work" && folders_mtree 200 10000 >folders.mtree && bsdtar -czf 2m.tar.gz @folders.mtree)
fi
rm -f "$work"/*.mtree

printf '%-44s %-10s %7s %16s %8s %8s %8s\n' "quarvel against" "peer" "ratio" "min..max" "ours s" \
  "peer s" "B/entry"
for peer in "bsdtar -tf" "unzip -l" "7zz l"; do
  read -r -a tool <<<"$peer"
  compare "enter zip of 100,000 entries" 100000 "$work/100k.zip" "${tool[@]}" "$work/100k.zip"
  if [ "${ARCHIVE_BENCH_QUICK:-0}" != 1 ]; then
    compare "enter zip of 1,000,000 entries" 1000000 "$work/1m.zip" "${tool[@]}" "$work/1m.zip"
  fi
done
if [ "${ARCHIVE_BENCH_QUICK:-0}" != 1 ]; then
  compare "enter tar.gz of 2,000,000 entries in 200 folders" 2000200 "$work/2m.tar.gz" \
    bsdtar -tf "$work/2m.tar.gz"
fi
echo "ratio: our wall time over the peer's, median of $rounds alternated pairs; B/entry: our peak"
echo "resident set over the archive's entries (the process's own start included)."
