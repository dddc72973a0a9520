#include "volume_headers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A bound on the headers walked in one volume: a volume of a few headers is the rule.
constexpr unsigned long max_headers = 1000000;

std::vector<unsigned char> bytes_at(qv::rwb& block, unsigned long long offset, unsigned int want)
{
    const unsigned long long size = block.size();
    if (offset >= size)
        return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::min<unsigned long long>(want, size - offset)));
    if (!block.read(offset, bytes.data(), static_cast<unsigned int>(bytes.size())))
        return {};
    return bytes;
}

unsigned long long little_endian(const unsigned char* at, int count)
{
    unsigned long long value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

bool begins_with(const std::vector<unsigned char>& bytes, const char* text, std::size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

const char rar4_mark[] = "Rar!\x1A\x07\x00";
const char rar5_mark[] = "Rar!\x1A\x07\x01\x00";

// RAR4 blocks: CRC (2), type (1), flags (2), header size (2), then the data's size (4) where
// the flags say so, and for a file its high 32 bits at 32 where they say so too.
next_volume after_rar4_volume(qv::rwb& volume, bool main_only)
{
    constexpr unsigned char main_head = 0x73, file_head = 0x74, sub_head = 0x7A, end_head = 0x7B;
    bool in_set = false;
    unsigned long long at = sizeof rar4_mark - 1;
    for (unsigned long walked = 0; walked < max_headers; ++walked) {
        const std::vector<unsigned char> head = bytes_at(volume, at, 36);
        if (head.size() < 7)
            break;
        const unsigned char type = head[2];
        const auto flags = static_cast<unsigned int>(little_endian(&head[3], 2));
        const unsigned long long size = little_endian(&head[5], 2);
        if (size < 7)
            return next_volume::unknown;
        if (type == main_head && !(flags & 0x0001))
            return next_volume::last;
        if (type == main_head && main_only)
            return next_volume::follows;
        if (type == main_head)
            in_set = true;
        if (type == end_head)
            return flags & 0x0001 ? next_volume::follows : next_volume::last;
        unsigned long long data = 0;
        if ((flags & 0x8000) && head.size() >= 11)
            data = little_endian(&head[7], 4);
        if ((type == file_head || type == sub_head) && (flags & 0x0100) && head.size() >= 36)
            data |= little_endian(&head[32], 4) << 32;
        at += size + data;
    }
    return in_set ? next_volume::unknown : next_volume::last;
}

// RAR5's variable-length numbers: seven bits a byte, the lowest first.
class vint_reader {
public:
    explicit vint_reader(const std::vector<unsigned char>& bytes, std::size_t at = 0)
        : bytes_(bytes), at_(at)
    {
    }
    std::optional<unsigned long long> next()
    {
        unsigned long long value = 0;
        for (int shift = 0; shift < 64 && at_ < bytes_.size(); shift += 7) {
            const unsigned char byte = bytes_[at_++];
            value |= static_cast<unsigned long long>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    }
    std::size_t at() const { return at_; }

private:
    const std::vector<unsigned char>& bytes_;
    std::size_t at_;
};

// RAR5 headers: CRC (4), header size, type, flags, the extra area's size and the data's size
// where the flags say so, then the type's own fields.
next_volume after_rar5_volume(qv::rwb& volume, bool main_only)
{
    constexpr unsigned long long main_head = 1, encryption_head = 4, end_head = 5;
    bool in_set = false;
    unsigned long long at = sizeof rar5_mark - 1;
    for (unsigned long walked = 0; walked < max_headers; ++walked) {
        const std::vector<unsigned char> head = bytes_at(volume, at, 64);
        vint_reader fields(head, 4);
        const auto size = fields.next();
        const std::size_t start = fields.at();
        const auto type = fields.next();
        const auto flags = fields.next();
        if (!size || !type || !flags || *size == 0)
            break;
        if ((*flags & 0x0001) && !fields.next())
            break;
        std::optional<unsigned long long> data = 0;
        if (*flags & 0x0002)
            data = fields.next();
        if (!data)
            break;
        if (*type == encryption_head)
            return next_volume::unknown;
        if (*type == main_head || *type == end_head) {
            const auto own = fields.next();
            if (!own)
                break;
            if (*type == main_head && !(*own & 0x0001))
                return next_volume::last;
            if (*type == main_head && main_only)
                return next_volume::follows;
            if (*type == end_head)
                return *own & 0x0001 ? next_volume::follows : next_volume::last;
            in_set = true;
        }
        at += start + *size + *data;
    }
    return in_set ? next_volume::unknown : next_volume::last;
}

// main_only: stop at the main header.
next_volume walk_rar_volume(qv::rwb& volume, bool main_only)
{
    const std::vector<unsigned char> mark = bytes_at(volume, 0, 8);
    if (begins_with(mark, rar5_mark, sizeof rar5_mark - 1))
        return after_rar5_volume(volume, main_only);
    if (begins_with(mark, rar4_mark, sizeof rar4_mark - 1))
        return after_rar4_volume(volume, main_only);
    return next_volume::foreign;
}

} // namespace

next_volume rar_volume_kind(qv::rwb& first)
{
    return walk_rar_volume(first, true);
}

next_volume after_rar_volume(qv::rwb& volume)
{
    return walk_rar_volume(volume, false);
}

// The start header: signature (6), version (2), CRC (4), the offset of the next header after
// the start header (8) and its size (8).
std::optional<unsigned long long> seven_zip_length(qv::rwb& first)
{
    const std::vector<unsigned char> head = bytes_at(first, 0, 32);
    if (head.size() < 32 || !begins_with(head, "7z\xBC\xAF\x27\x1C", 6))
        return std::nullopt;
    const unsigned long long offset = little_endian(&head[12], 8);
    const unsigned long long size = little_endian(&head[20], 8);
    if (offset > (1ull << 62) || size > (1ull << 62))
        return std::nullopt;
    return 32 + offset + size;
}

// The end of the central directory: signature (4), then the number of its own disk (2); a zip64
// archive keeps 0xFFFF there and the number of disks (4) at 16 of the locator before it.
std::optional<unsigned long> zip_last_disk(qv::rwb& last)
{
    constexpr unsigned long long tail = 65557 + 20;
    const unsigned long long size = last.size();
    const unsigned long long from = size > tail ? size - tail : 0;
    const std::vector<unsigned char> bytes = bytes_at(last, from, static_cast<unsigned int>(size - from));
    for (std::size_t at = bytes.size() >= 22 ? bytes.size() - 22 + 1 : 0; at-- > 0;) {
        if (std::memcmp(&bytes[at], "PK\x05\x06", 4) != 0)
            continue;
        const auto disk = static_cast<unsigned long>(little_endian(&bytes[at + 4], 2));
        if (disk != 0xFFFF)
            return disk;
        if (at < 20 || std::memcmp(&bytes[at - 20], "PK\x06\x07", 4) != 0)
            return std::nullopt;
        const auto disks = static_cast<unsigned long>(little_endian(&bytes[at - 20 + 16], 4));
        return disks > 0 ? std::optional<unsigned long>(disks - 1) : std::nullopt;
    }
    return std::nullopt;
}

bool begins_split_zip(qv::rwb& first)
{
    return begins_with(bytes_at(first, 0, 8), "PK\x07\x08PK\x03\x04", 8);
}
