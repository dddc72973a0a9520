#!/usr/bin/env bash
# Seeds of the disk image fuzz target, into folder $1: small images made by the standard tools,
# some holding archives (which hold an image in turn), the project's regression inputs of the
# plug-in and of this target, and the further files named.
set -euo pipefail
out=$(realpath -m "$1")
shift
mkdir -p "$out"
here=$(realpath "$(dirname "$0")")
[ $# -eq 0 ] || cp "$@" "$out"/
for found in "$here"/../plugins/disk/regressions/*.img.gz; do
  gunzip -c "$found" >"$out/$(basename "$found" .gz)"
done
cp "$here"/findings/disk/* "$out"/ 2>/dev/null || true
"$here"/lvm_seeds.sh "$out/lvm" && mv "$out"/lvm/*.img "$out"/ 2>/dev/null || true
rm -rf "$out/lvm"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p tree/sub
printf 'hello\n' >tree/a.txt
head -c 5000 /dev/urandom >tree/sub/b.bin

mkfs.vfat -C fat12.img 200 >/dev/null
MTOOLS_SKIP_CHECK=1 mcopy -s -i fat12.img tree/a.txt tree/sub ::
MTOOLS_SKIP_CHECK=1 mdel -i fat12.img ::a.txt

mkfs.vfat -C inner.img 100 >/dev/null
MTOOLS_SKIP_CHECK=1 mcopy -i inner.img tree/a.txt ::
mkdir nested
zip -q nested/plain.zip tree/a.txt inner.img
zip -q -P secret nested/crypt.zip tree/a.txt
tar -czf nested/tree.tar.gz tree
cp inner.img nested/inner.001
MTOOLS_SKIP_CHECK=1 mcopy -i fat12.img nested/plain.zip nested/tree.tar.gz ::
mke2fs -q -t ext4 -b 1024 -N 32 -O ^has_journal,^resize_inode -d nested nested-ext4.img 256k >/dev/null

mke2fs -q -t ext4 -b 1024 -N 32 -O ^has_journal,^resize_inode -d tree ext4.img 128k >/dev/null

xorriso -as mkisofs -quiet -o iso.img tree 2>/dev/null

for label in dos gpt; do
  truncate -s 420k $label.img
  printf 'label: %s\nstart=64, size=256\nstart=320, size=400\n' $label | sfdisk -q $label.img
  dd if=ext4.img of=$label.img bs=512 seek=64 conv=notrunc status=none
  dd if=fat12.img of=$label.img bs=512 seek=320 conv=notrunc status=none
done

if command -v mkntfs >/dev/null; then
  truncate -s 2M ntfs.img
  { mkntfs -q -F -f ntfs.img && ntfscp -q ntfs.img tree/a.txt a.txt; } >/dev/null 2>&1 \
    || rm -f ntfs.img
fi

# The image containers, holding the FAT12 image (VHDX is left out: its smallest is 9 MiB).
if command -v qemu-img >/dev/null; then
  qemu-img convert -f raw -O qcow2 -o cluster_size=4096 fat12.img container-qcow2.img
  qemu-img convert -f raw -O qcow fat12.img container-qcow1.img
  # Grown past the size its partition table records (the backup GPT is read past the end).
  qemu-img convert -f raw -O qcow2 -o cluster_size=4096 gpt.img container-qcow2-grown.img
  qemu-img resize -q container-qcow2-grown.img 1M
  qemu-img convert -f raw -O vmdk fat12.img container-vmdk.img
  qemu-img convert -f raw -O vpc -o force_size=on fat12.img container-vhd.img
  # Encrypted, with the password "secret": LUKS1 volumes (below), and qcow2's own AES.
  secret=(--object secret,id=s,data=secret)
  # cryptsetup writes the LUKS header (qemu-img cannot time SHA-256 rounds on a fast machine),
  # qemu-img the sectors through it: keys of 256 and 128 bits, with ESSIV, hashed with SHA-256,
  # SHA-1 and SHA-512; and the header alone of one with a 192-bit key (which qemu-img cannot
  # write through). The one with a 128-bit key, its data right after its key slots, is whole
  # within libFuzzer's default input size of 1 MiB; the others need -max_len=2400000.
  if command -v cryptsetup >/dev/null; then
    printf secret > luks.key
    while read -r name cipher bits hash align; do
      truncate -s 4M "$name.img"
      cryptsetup luksFormat --type luks1 -q --cipher "$cipher" --key-size "$bits" --hash "$hash" \
        --align-payload "$align" --pbkdf-force-iterations 1000 --key-file luks.key "$name.img"
      sectors=$(cryptsetup luksDump "$name.img" | sed -n 's/^Payload offset:[[:space:]]*//p')
      truncate -s $((sectors * 512 + $(stat -c %s fat12.img))) "$name.img"
      qemu-img convert -n -f raw fat12.img "${secret[@]}" \
        --target-image-opts "driver=luks,key-secret=s,file.filename=$name.img"
    done <<'VOLUMES'
crypt-luks aes-cbc-plain64 256 sha256 4096
crypt-luks-128 aes-cbc-plain64 128 sha1 8
crypt-luks-essiv aes-cbc-essiv:sha256 256 sha512 8
VOLUMES
    truncate -s 4M crypt-luks-192.img
    cryptsetup luksFormat --type luks1 -q --cipher aes-cbc-plain64 --key-size 192 \
      --align-payload 8 --pbkdf-force-iterations 1000 --key-file luks.key crypt-luks-192.img
    truncate -s 1M crypt-luks-192.img
    rm luks.key
  fi
  qemu-img convert -f raw -O qcow2 "${secret[@]}" -o encrypt.format=aes,encrypt.key-secret=s \
    fat12.img crypt-qcow2.img
fi
# An APFS container in a qcow2 image: mkapfs makes no container under 128 MiB, nearly all of it
# empty, which qcow2 leaves out. The target hands an input over as the two halves of a split
# image, of which a qcow image is read from the first alone: the image is padded to twice its
# size, so that the first half holds all of it.
if command -v mkapfs >/dev/null && command -v qemu-img >/dev/null; then
  truncate -s 128M apfs.raw
  mkapfs -L Empty apfs.raw >/dev/null
  qemu-img convert -f raw -O qcow2 -o cluster_size=4096 apfs.raw container-apfs.img
  truncate -s $((2 * $(stat -c %s container-apfs.img))) container-apfs.img
  rm apfs.raw
fi
if command -v ewfacquire >/dev/null; then
  ewfacquire -u -q -t container-ewf -c fast fat12.img >/dev/null && mv container-ewf.E01 container-ewf.img
  # The header sections of each format: header alone (EnCase 1), header2 and header (EnCase 6,
  # with long text in them), xheader and xhash (EWFX), and those of SMART and linen.
  notes=$(head -c 3000 /dev/zero | tr '\0' n)
  for format in encase1 encase6 ewfx smart linen6; do
    ewfacquire -u -q -t "ewf-$format" -f "$format" -c fast -D "$notes" -N "$notes" fat12.img \
      >/dev/null
    for made in ewf-"$format".*; do mv "$made" "container-$made.img"; done
  done
fi

# A VMDK descriptor whose flat extent begins at sector 4 of its file: the target's two halves are
# the descriptor (fuzz.001, padded with zeros) and the extent's file (fuzz.002).
{ head -c 2048 /dev/zero; cat fat12.img; } >flat.extent
printf '# Disk DescriptorFile\nversion=1\nCID=fffffffe\nparentCID=ffffffff\ncreateType="monolithicFlat"\n\n# Extent description\nRW %s FLAT "fuzz.002" 4\n\n# The Disk Data Base\n#DDB\n' \
  $(($(stat -c %s fat12.img) / 512)) >container-vmdk-flat-offset.img
truncate -s "$(stat -c %s flat.extent)" container-vmdk-flat-offset.img
cat flat.extent >>container-vmdk-flat-offset.img
rm flat.extent
# An NTFS volume with two shadow copy stores, in a qcow2 image padded to twice its size (the
# target reads a qcow image from its first half).
gunzip -c "$here/../plugins/disk/shadow_copies/ntfs-shadow-copies.qcow2.gz" >shadow-copies.img
truncate -s $((2 * $(stat -c %s shadow-copies.img))) shadow-copies.img

rm inner.img
for f in *.img; do
  cp "$f" "$out/$f"
done
