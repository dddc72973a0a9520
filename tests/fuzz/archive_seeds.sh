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
# Encrypted 7z, read through the 7-Zip program with the target's password.
"$sevenzip" a -bd -bso0 -psecret "$out/crypt.7z" tree
"$sevenzip" a -bd -bso0 -psecret -mhe=on "$out/crypt-names.7z" tree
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

# Kinds that libarchive's bidders find beyond the leading bytes of the common ones.
zip -qry inner.zip tree
"$sevenzip" a -bd -bso0 inner.7z tree/a.txt
{ printf '#!/bin/sh\nexit 0\n'; cat inner.zip; } >"$out/after-script.zip"
{ printf MZ; head -c 40000 /dev/zero; cat inner.zip; } >"$out/sfx-zip.exe"
{ printf MZ; head -c 159742 /dev/zero; cat inner.7z; } >"$out/sfx-7z.exe"
tar --format=v7 -cf "$out/v7.tar" tree
tar -cf - tree | lz4 -l -q >"$out/legacy.tar.lz4"
{ printf 'P*M\030\004\000\000\000abcd'; tar -cf - tree | zstd -q; } >"$out/skippable.tar.zst"
tar -cf - tree | xz --format=lzma --lzma1=preset=1,lc=0,lp=2,pb=0 >"$out/variant.tar.lzma"
bsdtar --format=mtree -cf - tree | sed 1d >"$out/headerless.mtree"
record() {
  printf 'WARC/1.0\r\nWARC-Type: resource\r\nWARC-Target-URI: http://example.org/%s\r\nWARC-Date: 2021-03-04T05:06:07Z\r\nContent-Length: %s\r\n\r\n' \
    "$1" "$(stat -c %s "$1")"
  cat "$1"
  printf '\r\n\r\n'
}
{ record tree/a.txt; record tree/sub/b.bin; } >"$out/records.warc"
if command -v rpmbuild >/dev/null; then
  mkdir -p rpm/SPECS
  printf '%s\n' 'Name: t' 'Version: 1' 'Release: 1' 'Summary: t' 'License: MIT' 'BuildArch: noarch' \
    '%description' 't' '%install' "mkdir -p %{buildroot}/opt && cp -a $work/tree/sub %{buildroot}/opt/" \
    '%files' /opt/sub >rpm/SPECS/t.spec
  rpmbuild -bb --quiet --define "_topdir $work/rpm" rpm/SPECS/t.spec >/dev/null 2>&1 &&
    cp rpm/RPMS/noarch/t-1-1.noarch.rpm "$out/package.rpm"
fi
