#include "volume_lock.h"

#include "luks1_header.h"

#include <cstring>

namespace {

// LUKS2 is not read by libluksde; a LUKS1 header is checked before libluksde sees it.
volume_lock luks_lock(const unsigned char* head)
{
    const unsigned version = head[6] << 8 | head[7];
    if (version != 1)
        return {lock_kind::luks, "LUKS" + std::to_string(version) +
                                     " volume, which cannot be opened here"};
    return {lock_kind::luks, luks1_refusal(head)};
}

} // namespace

volume_lock lock_at(const tsk_image& image, unsigned long long start)
{
    // As long as a LUKS1 header with its eight key slots; BitLocker's and Core Storage's
    // signatures lie within the first sector.
    unsigned char head[592] = {};
    if (start > image.size() || image.size() - start < sizeof head ||
        !image.read(start, reinterpret_cast<char*>(head), sizeof head))
        return {};
    if (std::memcmp(head, "LUKS\xba\xbe", 6) == 0)
        return luks_lock(head);
    if (std::memcmp(head + 3, "-FVE-FS-", 8) == 0)
        return {lock_kind::bitlocker, {}};
    if (std::memcmp(head + 88, "CS", 2) == 0 && head[8] == 1 && head[9] == 0)
        return {lock_kind::filevault, {}};
    return {};
}

const char* name_of(lock_kind kind)
{
    switch (kind) {
    case lock_kind::none: return "";
    case lock_kind::bitlocker: return "BitLocker";
    case lock_kind::luks: return "LUKS";
    case lock_kind::filevault: return "FileVault";
    }
    return "";
}
