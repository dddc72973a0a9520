/*
 * Recovers the characters of a FAT short name that TSK shows with '^' in place of bytes outside
 * printable ASCII. The name's directory entry is located from the boot sector and read again, and
 * its base and extension are decoded from code page 850. Each part is built twice, once as real
 * text and once as TSK would show it. Only if the second form equals TSK's own name is the first
 * one returned; in all other cases the result is empty and the caller keeps what it has.
 */
#include "fat_oem_name.h"

#include <iconv.h>

#include <cstring>
#include <vector>

namespace {

constexpr TSK_INUM_T first_entry_address = 3;  // TSK's address of the first directory entry
constexpr unsigned char lower_base = 0x08, lower_extension = 0x10;
constexpr unsigned char long_name_attributes = 0x0F;

unsigned le16(const unsigned char* b)
{
    return b[0] | b[1] << 8;
}

unsigned long le32(const unsigned char* b)
{
    return b[0] | b[1] << 8 | static_cast<unsigned long>(b[2]) << 16 |
           static_cast<unsigned long>(b[3]) << 24;
}

// Where the 32-byte entry at address lies, from the boot sector's geometry: TSK counts entries
// from the first sector after the FATs.
std::optional<TSK_OFF_T> entry_offset(TSK_FS_INFO* fs, TSK_INUM_T address)
{
    unsigned char boot[512];
    if (address < first_entry_address || tsk_fs_read(fs, 0, reinterpret_cast<char*>(boot),
                                                     sizeof boot) != sizeof boot)
        return std::nullopt;
    const unsigned sector_size = le16(boot + 11);
    // The 16-bit count of sectors per FAT is 0 on FAT32, which keeps a 32-bit one at byte 36.
    const unsigned long fat_sectors = le16(boot + 22) != 0 ? le16(boot + 22) : le32(boot + 36);
    // Also keeps entries_per_sector below from being 0, which would divide by zero.
    if (sector_size < 32 || sector_size % 32 != 0)
        return std::nullopt;
    const unsigned long long first_data_sector =
        le16(boot + 14) + static_cast<unsigned long long>(boot[16]) * fat_sectors;
    const TSK_INUM_T index = address - first_entry_address;
    const unsigned entries_per_sector = sector_size / 32;
    // With 512-byte sectors, 1 reserved sector and 2 FATs of 9 sectors, the data begins at sector
    // 19. Address 20 is index 17, the second entry of sector 20, at byte 10272.
    return static_cast<TSK_OFF_T>((first_data_sector + index / entries_per_sector) * sector_size +
                                  index % entries_per_sector * 32);
}

// The code point of each byte in code page 850; empty when iconv has no code page 850.
std::vector<char32_t> code_points(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    // Naming the byte order keeps iconv from writing a byte order mark, for which points has no
    // room.
    iconv_t convert = iconv_open("UTF-32LE", "CP850");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return {};
    std::vector<char32_t> points(bytes.size());
    std::string in = bytes;
    char* from = in.data();
    auto* to = reinterpret_cast<char*>(points.data());
    std::size_t from_left = in.size(), to_left = points.size() * sizeof(char32_t);
    const bool done = iconv(convert, &from, &from_left, &to, &to_left) != static_cast<size_t>(-1);
    iconv_close(convert);
    // Both counts at 0 show that each byte gave exactly one code point, which decode_part relies
    // on to pair them by index.
    return done && from_left == 0 && to_left == 0 ? points : std::vector<char32_t>();
}

// The lower-case flags lower the ASCII letters only, as mtools does ("ÜnÏcÖdÉ").
char32_t lowered(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
}

void append_utf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes are enough, as code page 850 has nothing above U+FFFF: U+2591 becomes E2 96
        // 91.
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

struct decoded_part {
    std::string utf8;
    std::string as_tsk_shows;  // with '^' for the bytes TSK replaces
};

// One part of an 8.3 name (the base or the extension), its trailing spaces dropped.
std::optional<decoded_part> decode_part(const unsigned char* bytes, std::size_t length, bool lower)
{
    while (length > 0 && bytes[length - 1] == ' ')
        --length;
    const std::string raw(reinterpret_cast<const char*>(bytes), length);
    const std::vector<char32_t> points = code_points(raw);
    // Differs only when the conversion failed. An all-space part is empty on both sides and gives
    // an empty part, not a failure.
    if (points.size() != raw.size())
        return std::nullopt;
    decoded_part part;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto byte = static_cast<unsigned char>(raw[i]);
        const char32_t c = lower ? lowered(points[i]) : points[i];
        const bool replaced = byte < 0x20 || byte > 0x7E;
        // Byte 0x81 gives "ü" here and '^' in the form TSK shows; a control byte stays '^' in
        // both.
        append_utf8(part.utf8, replaced && byte < 0x20 ? U'^' : c);
        part.as_tsk_shows += replaced ? '^' : static_cast<char>(c);
    }
    return part;
}

} // namespace

std::optional<std::string> fat_oem_name(TSK_FS_INFO* fs, const TSK_FS_NAME& name)
{
    const bool fat = fs->ftype == TSK_FS_TYPE_FAT12 || fs->ftype == TSK_FS_TYPE_FAT16 ||
                     fs->ftype == TSK_FS_TYPE_FAT32;
    // Without a '^' TSK replaced nothing, and the disk need not be read.
    if (!fat || !name.name || !std::strchr(name.name, '^'))
        return std::nullopt;
    const std::optional<TSK_OFF_T> at = entry_offset(fs, name.meta_addr);
    unsigned char entry[32];
    if (!at || tsk_fs_read(fs, *at, reinterpret_cast<char*>(entry), sizeof entry) != sizeof entry) {
        // A name that cannot be recovered is no error to the caller, so TSK's error state is not
        // left set.
        tsk_error_reset();
        return std::nullopt;
    }
    // Must come before the 0x05 is turned back, or a name that really begins with 0xE5 would be
    // taken for a deleted entry.
    if (entry[11] == long_name_attributes || entry[0] == 0 || entry[0] == 0xE5)
        return std::nullopt;
    if (entry[0] == 0x05)
        entry[0] = 0xE5;  // a first byte of 0xE5 is kept as 0x05, 0xE5 marking deleted entries
    const std::optional<decoded_part> base = decode_part(entry, 8, entry[12] & lower_base);
    const std::optional<decoded_part> extension =
        decode_part(entry + 8, 3, entry[12] & lower_extension);
    if (!base || !extension)
        return std::nullopt;
    const std::string dot = extension->utf8.empty() ? "" : ".";
    // Guards against a wrong entry, and against a long name that merely contains a '^' of its own.
    if (base->as_tsk_shows + dot + extension->as_tsk_shows != name.name)
        return std::nullopt;
    return base->utf8 + dot + extension->utf8;
}
