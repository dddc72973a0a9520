// MD5, SHA-1 and SHA-256 of one readable block, read from its start to its end, for a listing
// with hashes and for the details pane's "Compute hashes". Worker thread.
#pragma once

#include "qv/widget/export/file_hasher.h"

#include <qv/item.h>

#include <functional>
#include <optional>

// step(done, total) is called before each piece and returns false once the user cancelled.
using digest_step = std::function<bool(unsigned long long done, unsigned long long total)>;

// The block's digests; nothing when step asked to stop. Throws std::runtime_error when the block
// has no size or a read fails.
std::optional<file_digests> block_digests(qv::rwb& block, const digest_step& step);
