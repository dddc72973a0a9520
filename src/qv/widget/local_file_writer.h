// The only code of the component that writes into the local file system directly: one readable
// block into one local file, and an item's modification time onto a written file or folder.
// Worker thread, inside the export.
#pragma once

#include <qv/item.h>

#include <QString>

#include <cstdint>
#include <functional>

// The most that one read of a block and one write of the file move.
constexpr std::uint64_t export_chunk_size = 0x1000000; // 16 MiB

// Told after each piece how many bytes of the block's size the file holds.
using written_observer = std::function<void(std::uint64_t written, std::uint64_t size)>;

// Writes block into a new file at path, replacing a file of that name. From 1 MiB on, the file's
// length is reserved before the first write, so that a disk too small fails at once and says so
// (a smaller file is written at once anyway); then the block is read and written in pieces of at
// most export_chunk_size, after prepare(1) once. Throws error_win32 when the file cannot be
// created or its length reserved, std::runtime_error "bad rwb size" for a size of qv::no_size or
// above 2^63 - 1, "export_file_win32: reading from rwb failed" and "export_file_win32: writing to
// file failed". Whatever ends it after the file was created (a throwing plug-in included), the
// file is removed first, so that nothing half-written stays; a file that could not be opened (an
// existing read-only one, say) is left as it was. A symbolic link at path is not followed: it
// fails with error_win32 (1921) and stays. With time_of, the written file gets that item's
// modification time as set_modified_time gives it; a malformed time throws as there, before the
// file is created.
void export_file_win32(qv::rwb* block, const QString& path, const written_observer& observer = {},
                       qv::item* time_of = nullptr);

// Gives the file or folder at path the item's modification time as its last-write time; the
// other times stay. Nothing happens when the item has no time, when its time names no real
// instant (month 13), or when the time cannot be applied (path missing or a link, access
// denied). Throws the parser's std::invalid_argument for a malformed time text.
void set_modified_time(const QString& path, qv::item& item);
