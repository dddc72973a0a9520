#!/usr/bin/env bash
# Makes the LVM2 test images in folder $1 from the source tree $2, without device-mapper: the
# physical volumes are made on loop devices (over the image, or over each partition of a GPT
# disk), the logical volumes are created but never activated, and their file systems are written
# with dd at the places that lvs reports: each volume's own, named after it. For each image it writes <image>.map: one line
# "<group>/<volume> <logical offset> <image offset> <length>" per piece of a logical volume.
# Exits 77 when the tools or loop devices are not to be had here.
set -euo pipefail
out=$(realpath -m "$1")
tree=$(realpath "$2")
for tool in pvcreate vgcreate lvcreate losetup sfdisk mke2fs mkfs.vfat mcopy; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "loop devices need root" >&2; exit 77; }
mkdir -p "$out"
cd "$out"

# LVM's own configuration, apart from the machine's: no backups, no udev, no devices file.
export LVM_SYSTEM_DIR=$out/lvm-etc LVM_SUPPRESS_FD_WARNINGS=1
mkdir -p "$LVM_SYSTEM_DIR"
cat >"$LVM_SYSTEM_DIR/lvm.conf" <<CONF
devices { use_devicesfile = 0 obtain_device_list_from_udev = 0 }
activation { udev_sync = 0 udev_rules = 0 monitoring = 0 }
backup { backup = 0 archive = 0 }
CONF

loops=()
detach() {
  for loop in "${loops[@]}"; do losetup -d "$loop" || true; done
}
trap detach EXIT
# A loop device over $3 bytes of file $1 from offset $2, into $loop (not in a subshell, so that
# the trap sees every device).
attach() {
  loop=$(losetup -f --show -o "$2" --sizelimit "$3" "$1") || { echo "no loop device" >&2; exit 77; }
  loops+=("$loop")
}
# An lvm2 command, whose warnings (activation is off, no backup) are shown only when it fails.
lvm_run() { "$@" --driverloaded n >/dev/null 2>lvm.log || { cat lvm.log >&2; return 1; }; }

# The file systems: an ext4 of 8 MiB, and a FAT of 4 MiB. The first segment of the ext4's volume
# is three extents of 256 KiB, which the data of big.bin crosses.
mke2fs -q -t ext4 -b 1024 -O ^has_journal -d "$tree" root.fs 8M >/dev/null
truncate -s 4M data.fs
mkfs.vfat data.fs >/dev/null
MTOOLS_SKIP_CHECK=1 mcopy -s -m -i data.fs "$tree"/* ::
# A disk of 4 MiB with an MBR and a FAT partition from 1 MiB on.
truncate -s 4M disk.fs
printf 'start=2048, type=c\n' | sfdisk -q disk.fs
mkfs.vfat --offset 2048 disk.fs 3072 >/dev/null
MTOOLS_SKIP_CHECK=1 mcopy -s -m -i disk.fs@@1M "$tree"/* ::

# Writes the map of the logical volumes of group $2 into image $1 and their file systems at
# their pieces; each remaining argument is "<device>=<offset of it in the image>".
place() {
  local image=$1 group=$2
  shift 2
  declare -A at
  for pair in "$@"; do at[${pair%%=*}]=${pair#*=}; done
  : >"$image.map"
  local extent
  extent=$(vgs --devices "$(IFS=,; echo "${!at[*]}")" --noheadings --units b --nosuffix \
    -o vg_extent_size "$group" | tr -d ' ')
  while read -r lv start ranges segtype; do
    [ "$segtype" = linear ] || continue
    local device=${ranges%%:*} pe=${ranges#*:}
    pe=${pe%%-*}
    local pe_start
    pe_start=$(pvs --devices "$(IFS=,; echo "${!at[*]}")" --noheadings --units b --nosuffix \
      -o pe_start "$device" | tr -d ' ')
    local length=$(( $(lvs --devices "$(IFS=,; echo "${!at[*]}")" --noheadings --segments \
      --units b --nosuffix -o seg_size -S "lv_name=$lv && seg_start_pe=$start" "$group" |
      tr -d ' ') ))
    local outer=$(( at[$device] + pe_start + pe * extent ))
    echo "$group/$lv $(( start * extent )) $outer $length" >>"$image.map"
    dd if="$lv.fs" of="$image" bs=1M iflag=skip_bytes,count_bytes oflag=seek_bytes conv=notrunc \
      skip=$(( start * extent )) seek="$outer" count="$length" status=none
  done < <(lvs --devices "$(IFS=,; echo "${!at[*]}")" --noheadings --segments \
    -o lv_name,seg_start_pe,seg_pe_ranges,segtype "$group")
}

# One physical volume that fills the image, with a copy of its metadata at each end: "root" in two
# segments with "data" between them, and "disk", which holds a partition table.
truncate -s 24M whole.img
attach whole.img 0 $((24 << 20))
pv=$loop
lvm_run pvcreate -q --pvmetadatacopies 2 "$pv" --devices "$pv"
lvm_run vgcreate -q -s 256k qv_whole "$pv" --devices "$pv"
lvm_run lvcreate -q -an -Zn -L 768k -n root qv_whole --devices "$pv"
lvm_run lvcreate -q -an -Zn -L 4M -n data qv_whole --devices "$pv"
lvm_run lvextend -q -L 8M qv_whole/root --devices "$pv"
lvm_run lvcreate -q -an -Zn -L 4M -n disk qv_whole --devices "$pv"
place whole.img qv_whole "$pv=0"

# A GPT disk of two partitions that are the physical volumes of one group: "root" begins on
# the first and goes on on the second, "data" lies on the second; "striped" spans both.
truncate -s 56M pair.img
printf 'label: gpt\nstart=2048, size=24M\nsize=24M\n' | sfdisk -q pair.img
attach pair.img $((1 << 20)) $((24 << 20))
first=$loop
attach pair.img $((25 << 20)) $((24 << 20))
second=$loop
both="$first,$second"
lvm_run pvcreate -q "$first" "$second" --devices "$both"
lvm_run vgcreate -q -s 256k qv_pair "$first" "$second" --devices "$both"
lvm_run lvcreate -q -an -Zn -L 768k -n root qv_pair "$first" --devices "$both"
lvm_run lvcreate -q -an -Zn -L 4M -n data qv_pair "$second" --devices "$both"
lvm_run lvextend -q -L 8M qv_pair/root "$second" --devices "$both"
lvm_run lvcreate -q -an -Zn -i 2 -I 64k -L 2M -n striped qv_pair --devices "$both"
place pair.img qv_pair "$first=$((1 << 20))" "$second=$((25 << 20))"
