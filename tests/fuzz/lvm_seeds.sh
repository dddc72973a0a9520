#!/usr/bin/env bash
# Seeds of the LVM2 fuzz target, into folder $1: physical volumes of 1 MiB made by lvm2 on a loop
# device (as root; none otherwise), with one and two metadata areas and linear logical volumes of
# one and two segments (the second holding a small ext4), and the text of their volume group as
# vgcfgbackup writes it.
set -euo pipefail
out=$(realpath -m "$1")
mkdir -p "$out"
command -v pvcreate >/dev/null && [ "$(id -u)" -eq 0 ] || exit 0
work=$(mktemp -d)
loops=()
cleanup() {
  for loop in "${loops[@]}"; do losetup -d "$loop" || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export LVM_SYSTEM_DIR=$work/etc LVM_SUPPRESS_FD_WARNINGS=1
mkdir -p "$LVM_SYSTEM_DIR"
printf 'devices { use_devicesfile = 0 obtain_device_list_from_udev = 0 pv_min_size = 512 }\nactivation { udev_sync = 0 udev_rules = 0 monitoring = 0 }\nbackup { backup = 0 archive = 0 }\n' >"$LVM_SYSTEM_DIR/lvm.conf"
cd "$work"
mkdir tree
printf 'hello\n' >tree/a.txt
head -c 20000 /dev/urandom >tree/random.bin
quiet() { "$@" --driverloaded n -q >/dev/null; }
for copies in 1 2; do
  rm -f pv.img
  truncate -s 1M pv.img
  loop=$(losetup -f --show pv.img)
  loops+=("$loop")
  quiet pvcreate --metadatasize 64k --dataalignment 64k --pvmetadatacopies "$copies" "$loop" \
    --devices "$loop"
  quiet vgcreate -s 64k qv_seed "$loop" --devices "$loop"
  quiet lvcreate -an -Zn -L 64k -n one qv_seed --devices "$loop"
  quiet lvcreate -an -Zn -L 64k -n two qv_seed --devices "$loop"
  quiet lvextend -L 192k qv_seed/two --devices "$loop"
  [ "$copies" = 1 ] || quiet lvcreate -an -Zn -L 128k -n third qv_seed --devices "$loop"
  # An ext4 in volume "two", written at its extents (of 64 KiB, from pe_start on).
  mke2fs -F -q -t ext4 -b 1024 -N 16 -O ^has_journal,^resize_inode -d tree fs.img 192k >/dev/null
  pe_start=$(pvs --devices "$loop" --driverloaded n --noheadings --units b --nosuffix -o pe_start \
    "$loop" 2>/dev/null | tr -d ' ')
  lvs --devices "$loop" --driverloaded n --noheadings --segments -o seg_start_pe,seg_pe_ranges \
    qv_seed/two 2>/dev/null | while read -r start ranges; do
    first=${ranges#*:}
    first=${first%-*}
    last=${ranges##*-}
    dd if=fs.img of=pv.img bs=64k skip="$start" seek=$((pe_start / 65536 + first)) \
      count=$((last - first + 1)) conv=notrunc status=none
  done
  quiet vgcfgbackup -f "$out/group-$copies.txt" qv_seed --devices "$loop"
  cp pv.img "$out/pv-$copies.img"
  losetup -d "$loop"
  loops=()
done
