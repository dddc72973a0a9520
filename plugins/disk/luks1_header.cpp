#include "luks1_header.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int slot_count = 8;
constexpr unsigned long slot_active = 0x00ac71f3;
// What cryptsetup writes into every key slot; libluksde's diffuser crashes on 0, and a large
// count makes it allocate key bytes times stripes.
constexpr unsigned long stripes_written = 4000;
// The key derivation rounds that one password may cost. libluksde computes about 700,000
// HMAC-SHA-512 rounds a second here (more of SHA-256 and SHA-1), and a check cannot be
// interrupted: this many keep it under about 30 s, far more than cryptsetup sets for the fastest
// machines of today.
constexpr unsigned long long most_rounds = 20000000;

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

struct luks1_header {
    std::string cipher_mode;
    std::string hash;
    unsigned long key_bytes = 0;
    unsigned long digest_rounds = 0;
    struct slot {
        bool active = false;
        unsigned long rounds = 0;
        unsigned long stripes = 0;
    } slots[slot_count];
};

luks1_header parsed(const unsigned char* head)
{
    luks1_header header;
    header.cipher_mode = text_field(head + 40, 32);
    header.hash = text_field(head + 72, 32);
    header.key_bytes = big_endian(head + 108, 4);
    header.digest_rounds = big_endian(head + 164, 4);
    for (int i = 0; i < slot_count; ++i) {
        const unsigned char* entry = head + 208 + i * 48;
        header.slots[i] = {big_endian(entry, 4) == slot_active, big_endian(entry + 4, 4),
                           big_endian(entry + 44, 4)};
    }
    return header;
}

// The bytes of one PBKDF2 block of hash; the shortest known for a name not known.
unsigned long hash_bytes(const std::string& hash)
{
    if (hash == "sha256")
        return 32;
    if (hash == "sha512")
        return 64;
    return 20;
}

// The HMAC rounds that a wrong password costs: each active key slot derives the key bytes from the
// password in blocks of the hash's size, and the master key it yields is checked against the
// digest.
unsigned long long rounds_per_password(const luks1_header& header)
{
    const unsigned long blocks = (header.key_bytes + hash_bytes(header.hash) - 1) /
                                 hash_bytes(header.hash);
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

std::string luks1_refusal(const unsigned char* head)
{
    const luks1_header header = parsed(head);
    for (const luks1_header::slot& slot : header.slots) {
        if (slot.stripes != stripes_written)
            return refusal("with key slots split into " + std::to_string(slot.stripes) +
                           " stripes");
    }
    // Beyond 256 bits libluksde overruns a buffer on the stack; key material (key bytes times
    // stripes) that does not fill whole sectors it reads past the end of its buffer on the heap.
    if (header.key_bytes == 0 || header.key_bytes > 32 ||
        header.key_bytes * stripes_written % 512 != 0)
        return refusal("with a " + std::to_string(header.key_bytes * 8ull) + "-bit master key");
    // libluksde keys ESSIV with as many bytes of the hash as the master key has, dm-crypt with
    // all of SHA-256's: only a 256-bit key reads the right key slots.
    if (header.cipher_mode.rfind("cbc-essiv:", 0) == 0 &&
        (header.cipher_mode != "cbc-essiv:sha256" || header.key_bytes != 32))
        return refusal("in mode " + header.cipher_mode + " with a " +
                       std::to_string(header.key_bytes * 8) + "-bit master key");
    if (std::none_of(std::begin(header.slots), std::end(header.slots),
                     [](const luks1_header::slot& slot) { return slot.active; }))
        return refusal("without a key slot in use");
    const unsigned long long rounds = rounds_per_password(header);
    if (rounds > most_rounds)
        return refusal("that asks for " + std::to_string(rounds) +
                       " key derivation rounds per password (more than " +
                       std::to_string(most_rounds) + ")");
    return {};
}
