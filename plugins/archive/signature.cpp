#include "signature.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

struct signature {
    std::size_t offset;
    const char* bytes;
    std::size_t length;
};

#define SIG(offset, text) signature{offset, text, sizeof(text) - 1}
const signature disk_signatures[] = {
    // Image containers.
    SIG(0, "EVF\x09\x0D\x0A\xFF\x00"), SIG(0, "LVF\x09\x0D\x0A\xFF\x00"),
    SIG(0, "EVF2\x0D\x0A\x81\x00"), SIG(0, "LEF2\x0D\x0A\x81\x00"), SIG(0, "KDMV"), SIG(0, "COWD"),
    SIG(0, "# Disk DescriptorFile"), SIG(0, "vhdxfile"), SIG(0, "conectix"), SIG(0, "QFI\xFB"),
    // A master boot record (also before a GPT) or the boot sector of FAT, NTFS, exFAT, BitLocker.
    SIG(510, "\x55\xAA"), SIG(512, "EFI PART"),
    // File systems and volumes without a boot sector: ext2/3/4, HFS+, HFSX, APFS, XFS, UFS 1,
    // LUKS, an LVM2 physical volume.
    SIG(1080, "\x53\xEF"), SIG(1024, "H+\0\x04"), SIG(1024, "HX\0\x05"), SIG(32, "NXSB"),
    SIG(0, "XFSB"), SIG(9564, "\x54\x19\x01\x00"), SIG(9564, "\x00\x01\x19\x54"),
    SIG(0, "LUKS\xBA\xBE"), SIG(512, "LABELONE"),
};
const signature iso9660 = SIG(32769, "CD001");
#undef SIG

bool has(const signature& s, const unsigned char* head, std::size_t length)
{
    return s.offset + s.length <= length && std::memcmp(head + s.offset, s.bytes, s.length) == 0;
}

} // namespace

bool looks_like_disk_image(const unsigned char* head, std::size_t length)
{
    if (has(iso9660, head, length))
        return false;
    return std::any_of(std::begin(disk_signatures), std::end(disk_signatures),
                       [&](const signature& s) { return has(s, head, length); });
}

bool begins_with_tar_end(const unsigned char* head, std::size_t length)
{
    constexpr std::size_t end_mark = 1024;
    const unsigned char* end = head + std::min(length, end_mark);
    return std::all_of(head, end, [](unsigned char byte) { return byte == 0; }) &&
           !has(iso9660, head, length);
}
