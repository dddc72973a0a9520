/*
 * Tells a container by comparing the block's first bytes with a table of signatures, then its last
 * 512 bytes with the VHD footer. A block that matches neither, or whose start cannot be read,
 * counts as raw.
 */
#include "image_format.h"

#include <algorithm>
#include <cstring>

namespace {

struct signature {
    image_format format;
    const char* bytes;
    unsigned length;
};

// The length leaves out the literal's closing zero. It has to be stored because some signatures
// end in a zero byte of their own, where strlen would stop one short.
#define SIG(format, text) signature{image_format::format, text, sizeof(text) - 1}
const signature head_signatures[] = {
    SIG(ewf, "EVF\x09\x0D\x0A\xFF\x00"),   SIG(ewf, "LVF\x09\x0D\x0A\xFF\x00"),
    SIG(ewf, "EVF2\x0D\x0A\x81\x00"),      SIG(ewf, "LEF2\x0D\x0A\x81\x00"),
    SIG(vmdk, "KDMV"),                     SIG(vmdk, "COWD"),
    SIG(vmdk, "# Disk DescriptorFile"),    SIG(vhdx, "vhdxfile"),
    SIG(vhd, "conectix"),                  SIG(qcow, "QFI\xFB"),
};
#undef SIG

} // namespace

image_format format_of(qv::rwb& block)
{
    const unsigned long long size = block.size();
    char head[32] = {};
    // A block under 32 bytes is read whole, and longer signatures are then skipped.
    const auto length = static_cast<unsigned>(std::min<unsigned long long>(size, sizeof head));
    if (!block.read(0, head, length))
        return image_format::raw;
    for (const signature& s : head_signatures) {
        if (s.length <= length && std::memcmp(head, s.bytes, s.length) == 0)
            return s.format;
    }
    // A fixed VHD is the disk's bytes followed by the footer alone.
    char footer[8] = {};
    // The size test also keeps the subtraction from wrapping.
    if (size >= 1024 && block.read(size - 512, footer, sizeof footer) &&
        std::memcmp(footer, "conectix", sizeof footer) == 0)
        return image_format::vhd;
    return image_format::raw;
}

const char* name_of(image_format format)
{
    switch (format) {
    case image_format::raw: return "";
    case image_format::ewf: return "EWF";
    case image_format::vmdk: return "VMDK";
    case image_format::vhd: return "VHD";
    case image_format::vhdx: return "VHDX";
    case image_format::qcow: return "qcow";
    }
    return "";
}
