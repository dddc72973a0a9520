#!/usr/bin/env bash
# Seeds of the archive fuzz target, into folder $1: small archives of every kind made by the
# standard tools, some holding archives and disk images, the project's regression inputs of the
# plug-in and of this target, and the further files named.
set -euo pipefail
out=$(realpath -m "$1")
shift
mkdir -p "$out"
here=$(realpath "$(dirname "$0")")
[ $# -eq 0 ] || cp "$@" "$out"/
cp "$here"/../plugins/archive/fuzz_findings/* "$here"/../plugins/archive/data/* "$here"/findings/archive/* \
  "$out"/ 2>/dev/null || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p tree/sub tree/empty
printf 'hello\n' >tree/a.txt
head -c 3000 /dev/urandom >tree/sub/b.bin
: >tree/sub/empty.txt
ln -s a.txt tree/link
ln tree/a.txt tree/hard

zip -qry "$out/plain.zip" tree
zip -qry -P secret "$out/crypt.zip" tree
sevenzip=$(command -v 7zz || command -v 7z)
"$sevenzip" a -bd -bso0 "$out/solid.7z" tree
bsdtar -cf "$out/plain.tar" tree
for filter in gzip bzip2 xz zstd lz4 lzip compress; do
  bsdtar --"$filter" -cf "$out/tar.$filter" tree 2>/dev/null || true
done
for format in cpio newc ar xar iso9660 pax ustar 7zip; do
  bsdtar --format "$format" -cf "$out/$format.bin" tree 2>/dev/null || true
done
gcab -c "$out/plain.cab" tree/a.txt tree/sub/b.bin
gzip -c tree/a.txt >"$out/single.gz"
xz -c tree/sub/b.bin >"$out/single.xz"

mkdir nested
zip -q -P secret nested/crypt.zip tree/a.txt
bsdtar --xz -cf nested/tree.tar.xz tree
mkfs.vfat -C nested/fat.img 200 >/dev/null
MTOOLS_SKIP_CHECK=1 mcopy -s -i nested/fat.img tree/a.txt nested/crypt.zip ::
mke2fs -q -t ext4 -b 1024 -N 32 -O ^has_journal,^resize_inode -d tree nested/ext4.img 128k >/dev/null
zip -qr "$out/nested.zip" nested
bsdtar --gzip -cf "$out/nested.tar.gz" nested
