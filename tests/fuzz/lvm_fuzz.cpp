// libFuzzer target: the input as an LVM2 physical volume (its label, metadata areas and the text
// in them) and as the text of a volume group alone; every readable logical volume is read to its
// end through its pieces. A mutation almost never leaves a checksum right, so the checksums of
// the label, the metadata areas and their texts are made right again after each one.
#include "lvm_group.h"
#include "lvm_label.h"
#include "lvm_volume.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

constexpr std::size_t sector = 512;

std::uint64_t load(const std::uint8_t* at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

void store32(std::uint32_t value, std::uint8_t* at)
{
    for (int i = 0; i < 4; ++i, value >>= 8)
        at[i] = static_cast<std::uint8_t>(value);
}

// The checksums of the metadata area at offset (of size bytes) and of its first text.
void fix_area(std::uint8_t* data, std::size_t size, std::uint64_t offset, std::uint64_t length)
{
    if (offset > size || length > size - offset || length < 2 * sector ||
        std::memcmp(data + offset + 4, " LVM2 x[5A%r0N*>", 16) != 0)
        return;
    std::uint8_t* header = data + offset;
    const std::uint64_t at = load(header + 40, 8), count = load(header + 48, 8);
    if (at >= sector && at < length && count > 0 && count <= length - sector) {
        std::vector<std::uint8_t> text(data + offset + at,
                                       data + offset + std::min(length, at + count));
        text.insert(text.end(), data + offset + sector,
                    data + offset + sector + (count - text.size()));
        store32(lvm_checksum(text.data(), text.size()), header + 56);
    }
    store32(lvm_checksum(header + 4, sector - 4), header);
}

void fix_checksums(std::uint8_t* data, std::size_t size)
{
    for (std::size_t label = 0; label < 4 && (label + 1) * sector <= size; ++label) {
        std::uint8_t* at = data + label * sector;
        if (std::memcmp(at, "LABELONE", 8) != 0)
            continue;
        const std::uint64_t header = load(at + 20, 4);
        if (header >= 32 && header <= sector - 40) {
            // The data areas, then the metadata areas, each list ending with a zero offset.
            std::size_t entry = header + 40;
            for (int list = 0; list < 2; ++list)
                for (; entry + 16 <= sector; entry += 16) {
                    const std::uint64_t offset = load(at + entry, 8);
                    if (offset == 0) {
                        entry += 16;
                        break;
                    }
                    if (list == 1)
                        fix_area(data, size, offset, load(at + entry + 8, 8));
                }
        }
        store32(lvm_checksum(at + 20, sector - 20), at + 16);
        return;
    }
}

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
    fix_checksums(data, size);
    return size;
}
