// What the headers of one volume of a multi-volume archive say of the volumes after it, read
// without libarchive, which joins volumes it is given but never says that one is missing (from
// the first volume of a RAR5 set alone it lists the first file and reads 0 bytes of it, without
// an error).
#pragma once

#include <qv/item.h>

#include <optional>

enum class next_volume {
    follows,   // the headers say that another volume comes after this one
    last,      // this one is the last, or the archive is no multi-volume archive
    unknown,   // the headers do not say (damaged, encrypted, or an old format without an end)
    foreign,   // the volume is not of the format at all
};

// Whether a RAR4 or RAR5 archive is a volume of a set, from its main header, which comes first:
// follows for a volume (of which the next may come or not), last for a single archive.
next_volume rar_volume_kind(qv::rwb& first);
// What a RAR4 or RAR5 volume's end of archive header says; its headers are walked to it, which
// reads through the whole volume where it lies inside a compressed archive.
next_volume after_rar_volume(qv::rwb& volume);

// The length of a 7z archive from the start header of its first volume; nothing when the
// volume does not begin as a 7z archive.
std::optional<unsigned long long> seven_zip_length(qv::rwb& first);

// The number of the last volume of a split zip (the volumes before it are .z01 to .zNN) from the
// end of its central directory, which the last volume holds; nothing when the block has none.
std::optional<unsigned long> zip_last_disk(qv::rwb& last);

// True when the block begins as the first volume of a split zip.
bool begins_split_zip(qv::rwb& first);
