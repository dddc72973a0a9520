// The only code of the component that writes into the local file system: one readable block
// into a save file, a symbolic link, and a folder's own permissions and times, each relative to
// the handle of the folder that holds it. Worker thread, inside the export.
#pragma once

#include "qv/widget/export/entry_meta.h"
#include "qv/widget/export/file_hasher.h"
#include "qv/widget/export/save_file.h"
#include "threading/cancel_token.h"

#include <qv/item.h>

#include <cstdint>
#include <functional>
#include <memory>

// The most that one read of a block moves.
constexpr std::uint64_t export_chunk_size = 0x1000000; // 16 MiB

// Told after each piece how many bytes of the block's size the file holds.
using written_observer = std::function<void(std::uint64_t written, std::uint64_t size)>;

// Writes block into a new save file in folder and gives it meta's permissions and times; the
// caller lands it under its name. The block is read in pieces of at most export_chunk_size,
// after prepare(1) once; cancel is looked at before each piece and throws `cancelled`. With
// reserve (a large file, or one that will replace another) the length is reserved before the
// first write, so that a disk too small fails at once and says so. Throws error_win32 when the
// file cannot be made or written (with the system's reason: a full disk),
// std::runtime_error "bad rwb size" for a size of qv::no_size or above 2^63 - 1, and
// "export_file_win32: reading from rwb failed". With hasher, its digests begin with the file
// and take every piece as it is written; the caller's hasher->finish() gives them.
std::unique_ptr<save_file> write_save_file(std::shared_ptr<target_folder> folder, qv::rwb& block,
                                           const entry_meta& meta, bool reserve,
                                           const written_observer& observer = {},
                                           const cancel_token* cancel = nullptr,
                                           file_hasher* hasher = nullptr);

// From this size on a file's length is reserved before it is written.
constexpr std::uint64_t reserved_from = 0x100000; // 1 MiB

// Makes name in folder a symbolic link to target (bytes, never followed), with meta's times;
// with replace, in place of what is there. False when the name is taken and replace is not
// given. Throws error_win32.
bool write_link(const target_folder& folder, const QByteArray& name, const QByteArray& target,
                const entry_meta& meta, bool replace);

// Gives a folder the export wrote into its own times (which writing into it changed) and, when
// the export made it, its permissions. Nothing happens for what cannot be applied.
void finish_folder(const target_folder& folder, const entry_meta& meta, bool made);
