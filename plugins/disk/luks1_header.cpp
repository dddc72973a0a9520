#include "luks1_header.h"

#include "luks1_volume.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr unsigned long slot_active = 0x00ac71f3;
// What cryptsetup writes into every key slot; libluksde's diffuser crashes on 0, and a large
// count makes it allocate key bytes times stripes.
constexpr unsigned long stripes_written = 4000;
// The seconds that one password's check by libluksde may take here, for it cannot be
// interrupted. libluksde derives keys about a sixth as fast as cryptsetup, whose default of two
// seconds' rounds, set on this machine, takes it about 12 s: a volume made on a machine twice as
// fast still opens.
constexpr unsigned long long most_seconds = 25;

unsigned long big_endian(const unsigned char* bytes, int count)
{
    unsigned long value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// A text field of the header, cut at its terminating zero or its end.
std::string text_field(const unsigned char* field, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, size));
}

template <std::size_t size>
std::array<unsigned char, size> bytes_at(const unsigned char* field)
{
    std::array<unsigned char, size> bytes;
    std::copy(field, field + size, bytes.begin());
    return bytes;
}

// A hash of the key derivation as the header names it, the bytes of one PBKDF2 block, and the
// HMAC rounds a second that libluksde computes of it here (measured on a busy machine).
struct derivation_hash {
    std::string name;
    unsigned long block_bytes;
    unsigned long long rounds_per_second;
};

// A hash not known here counts as short as SHA-1 and as slow as SHA-512; its name, the header's
// bytes, is not shown.
derivation_hash hash_of(const std::string& name)
{
    static const derivation_hash known[] = {
        {"sha1", 20, 2400000}, {"sha256", 32, 1000000}, {"sha512", 64, 700000}};
    for (const derivation_hash& hash : known) {
        if (hash.name == name)
            return hash;
    }
    return {"an unknown hash", 20, 700000};
}

// The HMAC rounds that a wrong password costs: each active key slot derives the key bytes from the
// password in blocks of the hash's size, and the master key it yields is checked against the
// digest.
unsigned long long rounds_per_password(const luks1_header& header, const derivation_hash& hash)
{
    const unsigned long blocks = (header.key_bytes + hash.block_bytes - 1) / hash.block_bytes;
    unsigned long long rounds = 0;
    for (const luks1_header::slot& slot : header.slots) {
        if (slot.active)
            rounds += static_cast<unsigned long long>(slot.rounds) * blocks + header.digest_rounds;
    }
    return rounds;
}

std::string refusal(const std::string& what)
{
    return "LUKS volume " + what + ", which cannot be opened here";
}

} // namespace

luks1_header parsed_luks1(const unsigned char* head)
{
    luks1_header header;
    header.cipher_name = text_field(head + 8, 32);
    header.cipher_mode = text_field(head + 40, 32);
    header.hash = text_field(head + 72, 32);
    header.payload_sector = big_endian(head + 104, 4);
    header.key_bytes = big_endian(head + 108, 4);
    header.digest = bytes_at<20>(head + 112);
    header.digest_salt = bytes_at<32>(head + 132);
    header.digest_rounds = big_endian(head + 164, 4);
    for (int i = 0; i < luks1_header::slot_count; ++i) {
        const unsigned char* entry = head + 208 + i * 48;
        header.slots[i] = {big_endian(entry, 4) == slot_active, big_endian(entry + 4, 4),
                           bytes_at<32>(entry + 8), big_endian(entry + 40, 4),
                           big_endian(entry + 44, 4)};
    }
    return header;
}

std::string luks1_refusal(const unsigned char* head)
{
    const luks1_header header = parsed_luks1(head);
    for (const luks1_header::slot& slot : header.slots) {
        if (slot.stripes != stripes_written)
            return refusal("with key slots split into " + std::to_string(slot.stripes) +
                           " stripes");
    }
    if (std::none_of(std::begin(header.slots), std::end(header.slots),
                     [](const luks1_header::slot& slot) { return slot.active; }))
        return refusal("without a key slot in use");
    // What the plug-in reads itself is checked as it is read; the rest goes to libluksde.
    if (luks1_volume::reads(header))
        return {};
    // Beyond 256 bits libluksde overruns a buffer on the stack; key material (key bytes times
    // stripes) that does not fill whole sectors it reads past the end of its buffer on the heap.
    if (header.key_bytes == 0 || header.key_bytes > 32 ||
        header.key_bytes * stripes_written % 512 != 0)
        return refusal("with a " + std::to_string(header.key_bytes * 8ull) + "-bit master key");
    // libluksde keys ESSIV with as many bytes of the hash as the master key has, dm-crypt with
    // all of SHA-256's: only a 256-bit key reads the right key slots.
    if (header.cipher_mode.rfind("cbc-essiv:", 0) == 0 &&
        (header.cipher_mode != "cbc-essiv:sha256" || header.key_bytes != 32))
        return refusal("with ESSIV and a " + std::to_string(header.key_bytes * 8) +
                       "-bit master key");
    const derivation_hash hash = hash_of(header.hash);
    const unsigned long long rounds = rounds_per_password(header, hash);
    const unsigned long long most_rounds = hash.rounds_per_second * most_seconds;
    if (rounds > most_rounds)
        return refusal("that asks for " + std::to_string(rounds) + " key derivation rounds of " +
                       hash.name + " per password (more than " + std::to_string(most_rounds) + ")");
    return {};
}
