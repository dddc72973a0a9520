// What each archive format keeps of an entry beyond its path, size and data: its times, Unix mode,
// owner and inode number. Where a format keeps no mode, owner or inode, libarchive fills those
// fields with values of its own; they are left out here, so that an export never takes them for
// the archive's.
#pragma once

#include "entry_tree.h"

#include <archive.h>
#include <archive_entry.h>

// Fills the times, mode, owner and identifier of fields from entry, the header that reader has
// just read.
void read_metadata(archive* reader, archive_entry* entry, entry_fields& fields);
