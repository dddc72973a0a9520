// Whether an archive is of a format on which libarchive 3.6 is known to loop inside a header
// read (Rock Ridge continuation entries of ISO 9660 in a loop, a xar with a doubled link): only
// those are walked apart from this process first (listing_trial.h), so that every other archive,
// a compressed tar above all, is not read twice.
#pragma once

#include "archive_reader.h"

#include <qv/item.h>

#include <memory>

// True when the first bytes of the block's stream, decompressed where it is compressed, are an
// ISO 9660 image or a xar. Reads the block's first 32 KiB, and of a compressed one the start of
// its stream.
bool is_loop_prone(const std::shared_ptr<qv::rwb>& block, unsigned long long size,
                   password_keeper& passwords);
