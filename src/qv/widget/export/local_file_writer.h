// The only code of the component that writes into the local file system directly: one readable
// block into one local file, and an item's modification time onto a written file or folder.
// Worker thread, inside the export.
#pragma once

#include "threading/cancel_token.h"

#include <qv/item.h>

#include <QString>

#include <cstdint>
#include <functional>

// The most that one read of a block and one write of the file move.
constexpr std::uint64_t export_chunk_size = 0x1000000; // 16 MiB

// Told after each piece how many bytes of the block's size the file holds.
using written_observer = std::function<void(std::uint64_t written, std::uint64_t size)>;

// Writes block into a new file at path, replacing a file of that name, the way a save file is
// written: into a partial file beside it (partial_file.h), which takes the name only once it is
// complete. So path holds either what was there before or the whole block, whatever ends the
// writing (a failure, a cancel, the process killed), and a file exported onto itself stays as it
// was. From 1 MiB on, the file's length is reserved before the first write, so that a disk too
// small fails at once and says so (a smaller file is written at once anyway), and the file is on
// the device before it takes the name, as is every file that replaces one. The block is read and
// written in pieces of at most export_chunk_size, after prepare(1) once; cancel is looked at
// before each piece and throws `cancelled`. Throws error_win32 when the file cannot be created,
// its length reserved or its name given, std::runtime_error "bad rwb size" for a size of
// qv::no_size or above 2^63 - 1, "export_file_win32: reading from rwb failed", and
// "export_file_win32: writing to file failed": as error_win32 with that text and the system's
// code when the system refused a write (a full disk), as std::runtime_error for a short write.
// A symbolic link at path is not followed: it fails
// with error_win32 (1921) and stays, as a folder or a read-only file there fails with 5. With
// time_of, the written file gets that item's modification time as set_modified_time gives it; a
// malformed time throws as there, before anything is written.
void export_file_win32(qv::rwb* block, const QString& path, const written_observer& observer = {},
                       qv::item* time_of = nullptr, const cancel_token* cancel = nullptr);

// Gives the file or folder at path the item's modification time as its last-write time; the
// other times stay. Nothing happens when the item has no time, when its time names no real
// instant (month 13), or when the time cannot be applied (path missing or a link, access
// denied). Throws the parser's std::invalid_argument for a malformed time text.
void set_modified_time(const QString& path, qv::item& item);
