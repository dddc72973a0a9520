/*
 * Gives libbfio a set of callbacks that read from a block instead of a file. bfio_handle_of wraps
 * a block in a block_io and registers the callbacks; libbfio then passes that state back to each
 * of them as an opaque intptr_t pointer. bfio_pool_of makes one such handle per present block and
 * hands them to a pool. The callbacks report failure by -1 and leave libbfio's error argument
 * unset.
 */
#include "bfio_block.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// The state behind one handle. Clones share the block and keep offsets of their own; the lock
// keeps a block read by two clones at once from seeing two reads at a time.
struct block_io {
    std::shared_ptr<qv::destroyable_ptr<qv::rwb>> block;
    std::shared_ptr<std::mutex> lock;
    unsigned long long block_size;
    unsigned long long size;  // with the padding
    unsigned long long offset = 0;
    bool open = false;
};

block_io* io_of(intptr_t* io_handle)
{
    return reinterpret_cast<block_io*>(io_handle);
}

int free_io(intptr_t** io_handle, libbfio_error_t**)
{
    delete io_of(*io_handle);
    *io_handle = nullptr;
    return 1;
}

int clone_io(intptr_t** destination, intptr_t* source, libbfio_error_t**)
{
    // The copy shares the block and the lock through their shared pointers, but starts closed and
    // at offset 0, wherever the source stands.
    auto* copy = new block_io(*io_of(source));
    copy->offset = 0;
    copy->open = false;
    *destination = reinterpret_cast<intptr_t*>(copy);
    return 1;
}

int open_io(intptr_t* io_handle, int access_flags, libbfio_error_t**)
{
    // Refuses any access that includes writing, in line with write_io, which always fails.
    if (access_flags & LIBBFIO_ACCESS_FLAG_WRITE)
        return -1;
    io_of(io_handle)->open = true;
    io_of(io_handle)->offset = 0;
    return 1;
}

// Closing only clears the flag; the block stays held until free_io, so the handle can be opened
// again.
int close_io(intptr_t* io_handle, libbfio_error_t**)
{
    io_of(io_handle)->open = false;
    return 0;
}

// Short at the end of the block, as a file read is.
ssize_t read_io(intptr_t* io_handle, uint8_t* buffer, size_t size, libbfio_error_t**)
{
    block_io& io = *io_of(io_handle);
    if (io.offset >= io.size)
        return 0;
    const unsigned long long left = io.size - io.offset;
    // The cap of 1 GiB keeps the count within an unsigned int; a larger request is answered short.
    const auto count = static_cast<unsigned int>(
        std::min<unsigned long long>({size, left, 1u << 30}));
    // The part that the block itself can supply; the rest is padding. For a block of 1000 bytes
    // padded to 1024, a read of 200 at offset 900 has count 124, of which 100 come from the block
    // and 24 are zeros.
    const auto from_block = static_cast<unsigned int>(
        io.offset >= io.block_size ? 0 : std::min<unsigned long long>(count, io.block_size - io.offset));
    std::lock_guard<std::mutex> hold(*io.lock);
    if (from_block > 0 && !(*io.block)->read(io.offset, buffer, from_block))
        return -1;
    std::fill(buffer + from_block, buffer + count, 0);
    // Reached only after a successful read, so a failed one leaves the position where it was.
    io.offset += count;
    return static_cast<ssize_t>(count);
}

ssize_t write_io(intptr_t*, const uint8_t*, size_t, libbfio_error_t**)
{
    return -1;
}

off64_t seek_io(intptr_t* io_handle, off64_t offset, int whence, libbfio_error_t**)
{
    block_io& io = *io_of(io_handle);
    // The end is that of the padded size. An unknown whence gives -1, which is refused below
    // together with overflow and targets before the start. A target past the end is accepted, and
    // read_io then returns 0 there.
    const long long base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<long long>(io.offset)
                           : whence == SEEK_END ? static_cast<long long>(io.size)
                                                : -1;
    long long target = 0;
    if (base < 0 || __builtin_add_overflow(base, static_cast<long long>(offset), &target) ||
        target < 0)
        return -1;
    io.offset = static_cast<unsigned long long>(target);
    return target;
}

int exists_io(intptr_t*, libbfio_error_t**)
{
    return 1;
}

int is_open_io(intptr_t* io_handle, libbfio_error_t**)
{
    return io_of(io_handle)->open ? 1 : 0;
}

int size_io(intptr_t* io_handle, size64_t* size, libbfio_error_t**)
{
    *size = io_of(io_handle)->size;
    return 1;
}

} // namespace

void bfio_handle_free::operator()(libbfio_handle_t* handle) const
{
    libbfio_handle_free(&handle, nullptr);
}

void bfio_pool_free::operator()(libbfio_pool_t* pool) const
{
    libbfio_pool_free(&pool, nullptr);
}

bfio_handle_ptr bfio_handle_of(qv::destroyable_ptr<qv::rwb> block, unsigned long long padding)
{
    // Taken before the block is moved into the state below.
    const unsigned long long size = block->size();
    // Positions are signed 64-bit numbers in seek_io, so a larger size could not be addressed; a
    // padding of 0 would divide by zero below.
    if (size == qv::no_size || size > 0x7fffffffffffffffull || padding == 0)
        return nullptr;
    // Rounds up: 1000 with a padding of 512 gives 1024, and a padding of 1 changes nothing.
    const unsigned long long padded = (size + padding - 1) / padding * padding;
    auto* io = new block_io{std::make_shared<qv::destroyable_ptr<qv::rwb>>(std::move(block)),
                            std::make_shared<std::mutex>(), size, padded};
    libbfio_handle_t* handle = nullptr;
    if (libbfio_handle_initialize(&handle, reinterpret_cast<intptr_t*>(io), free_io, clone_io,
                                  open_io, close_io, read_io, write_io, seek_io, exists_io,
                                  is_open_io, size_io, LIBBFIO_FLAG_IO_HANDLE_MANAGED,
                                  nullptr) != 1) {
        // The managed flag makes a finished handle free io through free_io. When initialization
        // fails there is no such handle, so io is deleted here.
        delete io;
        return nullptr;
    }
    return bfio_handle_ptr(handle);
}

bfio_pool_ptr bfio_pool_of(const std::vector<std::optional<qv::destroyable_ptr<qv::rwb>>>& blocks)
{
    libbfio_pool_t* made = nullptr;
    if (blocks.size() > 0x7fffffff ||
        libbfio_pool_initialize(&made, static_cast<int>(blocks.size()),
                                LIBBFIO_POOL_UNLIMITED_NUMBER_OF_OPEN_HANDLES, nullptr) != 1)
        return nullptr;
    // Owned at once, so that an early return below frees the pool with the handles already set in
    // it.
    bfio_pool_ptr pool(made);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The slot stays empty but keeps its index, so later blocks hold their places.
        if (!blocks[i])
            continue;
        bfio_handle_ptr handle = bfio_handle_of(*blocks[i]);
        if (!handle ||
            libbfio_pool_set_handle(pool.get(), static_cast<int>(i), handle.get(),
                                    LIBBFIO_OPEN_READ, nullptr) != 1)
            return nullptr;
        // The pool owns the handle once it is set; keeping it here as well would free it twice.
        handle.release();
    }
    return pool;
}
