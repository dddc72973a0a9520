// libFuzzer target: the input as an LVM2 physical volume (its label, metadata areas and the text
// in them) and as the text of a volume group alone; every readable logical volume is read to its
// end through its pieces. A mutation almost never leaves a checksum right, so the checksums of
// the label, the metadata areas and their texts are made right again after each one.
#include "lvm_checksums.h"
#include "lvm_group.h"
#include "lvm_volume.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

class memory_bytes final : public byte_source {
public:
    memory_bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned long long size() const override { return size_; }
    bool read(unsigned long long offset, char* buffer, std::size_t count) const override
    {
        if (offset > size_ || count > size_ - offset)
            return false;
        std::memcpy(buffer, data_ + offset, count);
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

void read_volumes(const std::shared_ptr<const byte_source>& bytes,
                  const std::vector<lvm_physical>& physical)
{
    std::vector<char> buffer(1 << 16);
    for (const lvm_group& group : lvm_groups(physical))
        for (const lvm_logical& volume : group.volumes) {
            if (!volume.refusal.empty() || volume.size == 0)
                continue;
            const lvm_volume bytes_of(bytes, volume.pieces, volume.size);
            for (unsigned long long at = 0; at < volume.size; at += buffer.size())
                bytes_of.read(at, buffer.data(),
                              std::min<unsigned long long>(buffer.size(), volume.size - at));
            bytes_of.outer({{0, volume.size}, {volume.size / 3, volume.size / 2}});
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto bytes = std::make_shared<const memory_bytes>(data, size);
    if (std::optional<lvm_label> label = read_lvm_label(*bytes, 0, size))
        read_volumes(bytes, {{0, size, std::move(*label)}});
    // The text alone, as the metadata of a volume whose identifier is none that it names.
    lvm_physical text{0, size, {std::string(32, 'x'), {std::string(data, data + size)}}};
    read_volumes(bytes, {text});
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int)
{
    size = LLVMFuzzerMutate(data, size, max_size);
    fix_lvm_checksums(data, size);
    return size;
}
