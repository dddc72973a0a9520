// Whether libarchive takes a block for something it reads, asked of its own bidders: they look
// at the first bytes, a self-extracting program's stub, a zip's directory at the end, without
// listing anything, so that what no bidder wants is declined after a few reads.
#pragma once

#include <qv/item.h>

#include <memory>

// True when a format bids on the size bytes of block, or a compression filter does (a single
// compressed file).
bool libarchive_bids(const std::shared_ptr<qv::rwb>& block, unsigned long long size);
