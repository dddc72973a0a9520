#include "lvm_label.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t sector = 512;
constexpr unsigned label_sectors = 4;
// A metadata area's text is a few KiB per logical volume; LVM2's default area is 1 MiB.
constexpr unsigned long long max_text = 16ull << 20;
constexpr unsigned max_areas = 8;
constexpr char mda_magic[] = " LVM2 x[5A%r0N*>";
constexpr std::uint32_t raw_locn_ignored = 1;

std::uint64_t le64(const unsigned char* p)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads count bytes at offset of the volume [start, start + length), refusing what lies outside.
class volume_reader {
public:
    volume_reader(const byte_source& bytes, unsigned long long start, unsigned long long length)
        : bytes_(bytes), start_(start), length_(length)
    {
    }
    bool read(unsigned long long offset, void* buffer, std::size_t count) const
    {
        if (offset > length_ || count > length_ - offset)
            return false;
        return bytes_.read(start_ + offset, static_cast<char*>(buffer), count);
    }
    unsigned long long length() const { return length_; }

private:
    const byte_source& bytes_;
    unsigned long long start_;
    unsigned long long length_;
};

struct area {
    unsigned long long offset;
    unsigned long long size;
};

// The sector of the label and the offset of the volume header in it.
std::optional<std::pair<unsigned, unsigned>> find_label(const volume_reader& volume,
                                                       unsigned char (&buffer)[sector])
{
    for (unsigned index = 0; index < label_sectors; ++index) {
        if (!volume.read(index * sector, buffer, sector))
            return std::nullopt;
        if (std::memcmp(buffer, "LABELONE", 8) != 0 || le64(buffer + 8) != index ||
            std::memcmp(buffer + 24, "LVM2 001", 8) != 0 ||
            lvm_checksum(buffer + 20, sector - 20) != le32(buffer + 16))
            continue;
        const std::uint32_t header = le32(buffer + 20);
        if (header >= 32 && header <= sector - 40)
            return std::make_pair(index, header);
    }
    return std::nullopt;
}

// The text at the raw location of the metadata area, which is a ring after its 512-byte header:
// a text that reaches its end goes on at its start.
std::optional<std::string> area_text(const volume_reader& volume, const area& mda,
                                     const unsigned char* locn)
{
    const unsigned long long offset = le64(locn), size = le64(locn + 8);
    if (offset < sector || offset >= mda.size || size == 0 || size > max_text ||
        size > mda.size - sector || (le32(locn + 20) & raw_locn_ignored))
        return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    const unsigned long long first = std::min(size, mda.size - offset);
    if (!volume.read(mda.offset + offset, text.data(), static_cast<std::size_t>(first)))
        return std::nullopt;
    if (first < size && !volume.read(mda.offset + sector, text.data() + first,
                                     static_cast<std::size_t>(size - first)))
        return std::nullopt;
    // A text whose checksum is wrong was torn by an update, or damaged: another copy may hold.
    if (lvm_checksum(text.data(), text.size()) != le32(locn + 16))
        return std::nullopt;
    return text;
}

std::optional<std::string> metadata_text(const volume_reader& volume, const area& mda)
{
    if (mda.offset > volume.length() || mda.size < 2 * sector ||
        mda.size > volume.length() - mda.offset)
        return std::nullopt;
    unsigned char header[sector];
    if (!volume.read(mda.offset, header, sector) ||
        std::memcmp(header + 4, mda_magic, 16) != 0 || le32(header + 20) != 1 ||
        lvm_checksum(header + 4, sector - 4) != le32(header))
        return std::nullopt;
    // The current text is the first raw location; the others are left from unfinished updates.
    return area_text(volume, mda, header + 40);
}

// The list of areas at offset of the header sector, which ends with an entry of offset 0.
std::vector<area> read_areas(const unsigned char* buffer, std::size_t& offset)
{
    std::vector<area> areas;
    while (offset + 16 <= sector) {
        const area each{le64(buffer + offset), le64(buffer + offset + 8)};
        offset += 16;
        if (each.offset == 0)
            break;
        if (areas.size() < max_areas)
            areas.push_back(each);
    }
    return areas;
}

} // namespace

std::uint32_t lvm_checksum(const void* data, std::size_t size)
{
    std::uint32_t crc = 0xf597a6cf;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

std::optional<lvm_label> read_lvm_label(const byte_source& bytes, unsigned long long start,
                                        unsigned long long length)
{
    const volume_reader volume(bytes, start, length);
    unsigned char buffer[sector];
    const auto found = find_label(volume, buffer);
    if (!found)
        return std::nullopt;
    std::size_t offset = found->second;
    lvm_label label;
    label.id.assign(reinterpret_cast<const char*>(buffer + offset), 32);
    offset += 40;  // the identifier and the device's size
    read_areas(buffer, offset);  // the data area is told again by the volume group's text
    for (const area& mda : read_areas(buffer, offset))
        if (std::optional<std::string> text = metadata_text(volume, mda))
            label.metadata.push_back(std::move(*text));
    return label;
}
