// A readable block as a libbfio handle, which is how the image container libraries read: their
// files may be local, inside an archive or inside another image alike.
#pragma once

#include "libyal.h"

#include <qv/item.h>

#include <memory>
#include <optional>
#include <vector>

struct bfio_handle_free {
    void operator()(libbfio_handle_t* handle) const;
};
using bfio_handle_ptr = std::unique_ptr<libbfio_handle_t, bfio_handle_free>;

struct bfio_pool_free {
    void operator()(libbfio_pool_t* pool) const;
};
using bfio_pool_ptr = std::unique_ptr<libbfio_pool_t, bfio_pool_free>;

// A handle that reads block (and keeps it); null when libbfio cannot make one. With a padding,
// the handle's size is the block's rounded up to a multiple of it, and the bytes past the
// block's end read as zeros.
bfio_handle_ptr bfio_handle_of(qv::destroyable_ptr<qv::rwb> block, unsigned long long padding = 1);

// A pool of handles that read blocks in their order, with no handle where an entry is empty;
// null when libbfio cannot make one.
bfio_pool_ptr bfio_pool_of(const std::vector<std::optional<qv::destroyable_ptr<qv::rwb>>>& blocks);
