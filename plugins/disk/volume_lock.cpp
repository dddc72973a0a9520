#include "volume_lock.h"

#include <cstring>

namespace {

unsigned long big_endian(const unsigned char* bytes, int count)
{
    unsigned long value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// The key derivation rounds that one password costs: those of the master key's digest and of
// every active key slot.
unsigned long long luks_rounds(const unsigned char* head)
{
    constexpr unsigned long active = 0x00ac71f3;
    unsigned long long rounds = big_endian(head + 164, 4);
    for (int slot = 0; slot < 8; ++slot) {
        const unsigned char* entry = head + 208 + slot * 48;
        if (big_endian(entry, 4) == active)
            rounds += big_endian(entry + 4, 4);
    }
    return rounds;
}

// libluksde (20200205) overruns a buffer on the stack, and the process aborts, when it opens a
// LUKS1 volume whose master key is longer than 256 bits, as cryptsetup makes by default: such
// volumes are refused before it sees them. LUKS2 it does not read. A header that asks for more
// key derivation rounds than cryptsetup sets on the fastest machines would keep each password's
// check busy for minutes or hours.
volume_lock luks_lock(const unsigned char* head)
{
    constexpr unsigned long long most_rounds = 200000000;
    const unsigned long version = big_endian(head + 6, 2);
    if (version != 1)
        return {lock_kind::luks, "LUKS" + std::to_string(version) +
                                     " volume, which cannot be opened here"};
    const unsigned long key_bytes = big_endian(head + 108, 4);
    if (key_bytes == 0 || key_bytes > 32)
        return {lock_kind::luks, "LUKS volume with a " + std::to_string(key_bytes * 8) +
                                     "-bit master key, which cannot be opened here"};
    if (luks_rounds(head) > most_rounds)
        return {lock_kind::luks, "LUKS volume that asks for more than " +
                                     std::to_string(most_rounds) +
                                     " key derivation rounds, which cannot be opened here"};
    return {lock_kind::luks, {}};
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
