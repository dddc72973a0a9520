// Disk images made by the standard tools at test time, and what those tools extract from them:
// the references that the disk image plug-in is checked against.
#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

namespace disk_kit {

// The time of every file in the source tree (even seconds, which FAT keeps).
QDateTime source_time();

// What program prints with arguments (as UTF-8); empty, with a warning that shows its errors, when
// it cannot start or fails.
QString output_of(const QString& program, const QStringList& arguments);

// Runs program with arguments (in folder, when given); false, with a warning that shows its
// output, when it cannot start or fails.
bool run(const QString& program, const QStringList& arguments, const QString& folder = QString());

// The source tree in folder: a.txt, "with space.txt", empty.txt, big.bin (300,000 bytes),
// sparse.bin (1 MiB, mostly holes), sub/b.bin (100,000 bytes) and sub/deeper/c.txt, all dated
// source_time().
bool make_tree(const QString& folder);

// The kinds of image: fat is FAT16; ext2 maps its files with indirect blocks where ext4 has
// extents. ntfs holds the files of the tree's top level only (ntfscp makes no
// folders) and a.txt has the alternate stream "notes". ufs is UFS1 made by makefs, which no tool
// here reads back without mounting: its reference is the source tree itself.
enum class kind { fat, fat12, ext2, ext4, ntfs, iso, ufs, mbr, gpt };
const char* name_of(kind k);

// An image of kind made from tree at path. mbr and gpt hold a FAT partition (1) and an ext4
// partition (2) made from the same tree.
bool make_image(kind k, const QString& tree, const QString& path);

// Byte offsets of the partitions of the mbr and gpt images.
constexpr unsigned long long fat_partition_offset = 1ull << 20;
constexpr unsigned long long ext4_partition_offset = 17ull << 20;

// Extracts the files of a file system (at byte offset of image) into folder as the tools do,
// with their times: mcopy for FAT, debugfs rdump for ext4, xorriso for ISO 9660, and ntfs-3g's
// ntfscat for NTFS, which keeps no times: those are fls -m's. ISO 9660 and NTFS at offset 0;
// false for UFS.
bool extract(kind k, const QString& image, unsigned long long offset, const QString& folder);

// Rewrites the recording time in the directory records of the file name in the root folder of
// the ISO 9660 image at path (its primary and its Joliet record) to say the same instant at an
// offset of quarters quarter-hours from UTC, as a recorder in that zone may write it.
bool shift_iso9660_record(const QString& name, int quarters, const QString& path);

// Every file below folder (relative path → "size:sha1:mtime"), without the names that skip
// matches (its file name, not its path).
QMap<QString, QString> files_of(const QString& folder, const QStringList& skip = {});

// The image offsets (start, length) of the runs of a file, in file order.
using runs = QList<QPair<unsigned long long, unsigned long long>>;

// The runs of a file, from istat's list of blocks or sectors (fragments on UFS), for the file at
// metadata address inode of the file system at byte offset.
runs runs_of(const QString& image, unsigned long long offset, const QString& inode);

// The image offset of byte logical of the file whose runs these are; 0 past them.
unsigned long long image_offset_of(const runs& file_runs, unsigned long long logical);
// The metadata address of path in the file system at byte offset (ifind -n).
QString inode_of(const QString& image, unsigned long long offset, const QString& path);

// The image offset of the last unit (block, or sector on FAT) that blkls lists as unallocated in
// the file system at byte offset; 0 when it lists none.
unsigned long long last_free_unit(const QString& image, unsigned long long offset);

} // namespace disk_kit
