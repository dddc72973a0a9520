/*
 * Unlocks an encrypted volume with the library that fits its kind. Three structs give libbde,
 * libfvde and libluksde one common set of static functions, through which the unlocked_volume
 * template can work with each of them. The BitLocker and FileVault structs tell a recovery
 * password from an ordinary one by its shape alone. A LUKS volume has its header parsed first,
 * which decides whether luks1_volume or libluksde takes it.
 */
#include "crypt_volume.h"

#include "luks1_volume.h"

#include <cctype>
#include <cstring>

namespace {

// True for groups of count characters of which check approves each, joined by dashes.
bool grouped(const char* text, int groups, int count, int (*check)(int))
{
    // The last group has no dash after it, hence the minus one: 8 groups of 6 make 8 * 7 - 1 = 55
    // characters, and 6 groups of 4 make 6 * 5 - 1 = 29.
    const std::size_t length = std::strlen(text);
    if (length != static_cast<std::size_t>(groups * (count + 1) - 1))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        // Every position that closes a stretch of count + 1 characters must be a dash: for groups
        // of 6 these are the indexes 6, 13, 20 and so on up to 48.
        const bool dash = (i + 1) % (count + 1) == 0;
        // The cast matters for bytes above 127, such as those of UTF-8 text: isdigit and isalnum
        // are undefined for negative values other than EOF.
        if (dash ? text[i] != '-' : !check(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// The libraries take UTF-8 as uint8_t. Nothing is copied, so the result is valid only as long as
// text is.
const uint8_t* bytes_of(const char* text)
{
    return reinterpret_cast<const uint8_t*>(text);
}

// libbde as unlocked_volume uses it. The functions hand the library's own results on unchanged,
// and its error object comes back through e.
struct bde_library {
    using volume = libbde_volume_t;
    static std::string error(intptr_t* e)
    {
        // Each library formats and frees its own errors, so error_text must be given the two
        // functions of the same library.
        return error_text(e, libbde_error_backtrace_sprint, libbde_error_free);
    }
    static int initialize(volume** v, intptr_t** e) { return libbde_volume_initialize(v, e); }
    static int set_password(volume* v, const char* password, intptr_t** e)
    {
        // Only one of the two setters is called. Digits without their dashes, or with one group
        // short, go in as an ordinary password.
        return grouped(password, 8, 6, isdigit)
                   ? libbde_volume_set_utf8_recovery_password(v, bytes_of(password),
                                                              std::strlen(password), e)
                   : libbde_volume_set_utf8_password(v, bytes_of(password), std::strlen(password),
                                                     e);
    }
    static int open(volume* v, libbfio_handle_t* h, intptr_t** e)
    {
        return libbde_volume_open_file_io_handle(v, h, LIBBDE_OPEN_READ, e);
    }
    static int is_locked(volume* v, intptr_t** e) { return libbde_volume_is_locked(v, e); }
    static int size(volume* v, size64_t* s, intptr_t** e)
    {
        return libbde_volume_get_size(v, s, e);
    }
    static ssize_t read(volume* v, void* b, size_t n, off64_t at, intptr_t** e)
    {
        return libbde_volume_read_buffer_at_offset(v, b, n, at, e);
    }
    static int close(volume* v, intptr_t** e) { return libbde_volume_close(v, e); }
    static int free(volume** v, intptr_t** e) { return libbde_volume_free(v, e); }
};

// libfvde behind the same functions as bde_library; the names and signatures must stay alike for
// the template to accept both.
struct fvde_library {
    using volume = libfvde_volume_t;
    static std::string error(intptr_t* e)
    {
        return error_text(e, libfvde_error_backtrace_sprint, libfvde_error_free);
    }
    static int initialize(volume** v, intptr_t** e) { return libfvde_volume_initialize(v, e); }
    static int set_password(volume* v, const char* password, intptr_t** e)
    {
        // Letters of either case pass the check, and the key is handed on as typed.
        return grouped(password, 6, 4, isalnum)
                   ? libfvde_volume_set_utf8_recovery_password(v, bytes_of(password),
                                                               std::strlen(password), e)
                   : libfvde_volume_set_utf8_password(v, bytes_of(password), std::strlen(password),
                                                      e);
    }
    static int open(volume* v, libbfio_handle_t* h, intptr_t** e)
    {
        return libfvde_volume_open_file_io_handle(v, h, LIBFVDE_OPEN_READ, e);
    }
    static int is_locked(volume* v, intptr_t** e) { return libfvde_volume_is_locked(v, e); }
    static int size(volume* v, size64_t* s, intptr_t** e)
    {
        // The size asked for is that of the logical volume, where the other two libraries have a
        // plain size call.
        return libfvde_volume_get_logical_volume_size(v, s, e);
    }
    static ssize_t read(volume* v, void* b, size_t n, off64_t at, intptr_t** e)
    {
        return libfvde_volume_read_buffer_at_offset(v, b, n, at, e);
    }
    static int close(volume* v, intptr_t** e) { return libfvde_volume_close(v, e); }
    static int free(volume** v, intptr_t** e) { return libfvde_volume_free(v, e); }
};

// libluksde behind the same functions, for the LUKS volumes that luks1_volume does not read.
struct luksde_library {
    using volume = libluksde_volume_t;
    static std::string error(intptr_t* e)
    {
        return error_text(e, libluksde_error_backtrace_sprint, libluksde_error_free);
    }
    static int initialize(volume** v, intptr_t** e) { return libluksde_volume_initialize(v, e); }
    static int set_password(volume* v, const char* password, intptr_t** e)
    {
        // There is no recovery form to look for here, so text with dashes is a password like any
        // other.
        return libluksde_volume_set_utf8_password(v, bytes_of(password), std::strlen(password), e);
    }
    static int open(volume* v, libbfio_handle_t* h, intptr_t** e)
    {
        return libluksde_volume_open_file_io_handle(v, h, LIBLUKSDE_OPEN_READ, e);
    }
    static int is_locked(volume* v, intptr_t** e) { return libluksde_volume_is_locked(v, e); }
    static int size(volume* v, size64_t* s, intptr_t** e)
    {
        return libluksde_volume_get_size(v, s, e);
    }
    static ssize_t read(volume* v, void* b, size_t n, off64_t at, intptr_t** e)
    {
        return libluksde_volume_read_buffer_at_offset(v, b, n, at, e);
    }
    static int close(volume* v, intptr_t** e) { return libluksde_volume_close(v, e); }
    static int free(volume** v, intptr_t** e) { return libluksde_volume_free(v, e); }
};

// LUKS1 volumes that the plug-in reads itself do not go to libluksde.
unlock_attempt unlock_luks(block_ptr block, const char* password)
{
    unsigned char head[luks1_header_bytes];
    // The size is checked first, so a block too short for a header is refused without a read.
    if (block->size() < sizeof head || !block->read(0, head, sizeof head))
        return {nullptr, false, false, "its header cannot be read"};
    const luks1_header header = parsed_luks1(head);
    // The parsed header goes along with the block, so the decision and the opening rest on the
    // same bytes.
    if (luks1_volume::reads(header))
        return luks1_volume::open(std::move(block), header, password);
    return unlocked_volume<luksde_library>::open(std::move(block), password);
}

} // namespace

unlock_attempt unlock_volume(lock_kind kind, block_ptr block, const char* password)
{
    switch (kind) {
    case lock_kind::bitlocker: return unlocked_volume<bde_library>::open(block, password);
    case lock_kind::filevault: return unlocked_volume<fvde_library>::open(block, password);
    case lock_kind::luks: return unlock_luks(std::move(block), password);
    case lock_kind::none: break;
    }
    // Reached for lock_kind::none: the caller gets an attempt without a volume and a reason, as
    // with other failures.
    return {nullptr, false, false, "not an encrypted volume"};
}

// Must agree with the set_password functions above: only the BitLocker and FileVault ones
// recognise a recovery password.
const char* password_kind(lock_kind kind)
{
    return kind == lock_kind::bitlocker || kind == lock_kind::filevault
               ? "Password or recovery password"
               : "Password";
}
