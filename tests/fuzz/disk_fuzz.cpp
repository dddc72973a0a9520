// libFuzzer target: the input opened as a disk image, then walked, read and entered.
#include "apfs_checksum.h"
#include "fuzz_walk.h"
#include "lvm_checksums.h"

#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

// The APFS seeds keep their objects in blocks of 4 KiB from the input's start (raw, or as the
// clusters of a qcow2 image of that size).
constexpr std::size_t apfs_block = 4096;

void store_little_endian(std::uint64_t value, std::uint8_t* at)
{
    for (int i = 0; i < 8; ++i, value >>= 8)
        at[i] = static_cast<std::uint8_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    explore_as_disk_image(data, size);
    return 0;
}

// A mutation almost never leaves an APFS object's checksum right, and TSK reads no object whose
// checksum is wrong: the blocks that held a right one before a mutation have theirs made right
// again after it, so that the fuzzer reaches what TSK makes of the objects' contents.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int)
{
    std::vector<std::size_t> objects;
    for (std::size_t at = 0; at + apfs_block <= size; at += apfs_block) {
        if (apfs_checksum_holds(data + at, apfs_block))
            objects.push_back(at);
    }
    size = LLVMFuzzerMutate(data, size, max_size);
    for (const std::size_t at : objects) {
        if (at + apfs_block <= size)
            store_little_endian(apfs_checksum(data + at, apfs_block), data + at);
    }
    fix_lvm_checksums(data, size);
    return size;
}
