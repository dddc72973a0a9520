/*
 * Opens a set of EWF segment files with libewf and serves the media in it as bytes. Opening is a
 * loop: the segments are gathered, their headers checked against the bound, the whole set opened,
 * and a further segment asked for while libewf calls the set corrupted. Only an image that got
 * through this is handed out. From then on reads and facts share one libewf handle under one lock,
 * and each successful read is followed by a look at libewf's list of checksum errors, which
 * decides whether the bytes count as sound.
 */
#include "ewf_image.h"

#include "ewf_header_bound.h"
#include "ewf_segments.h"
#include "libyal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::string libewf_error(libewf_error_t* error)
{
    return error_text(error, libewf_error_backtrace_sprint, libewf_error_free);
}

// The whole value: notes and descriptions may be long (their sections are bounded before libewf
// reads them, see ewf_header_bound.h).
std::string header_value(libewf_handle_t* handle, const char* identifier)
{
    const auto* name = reinterpret_cast<const uint8_t*>(identifier);
    const std::size_t length = std::strlen(identifier);
    size_t size = 0;
    if (libewf_handle_get_utf8_header_value_size(handle, name, length, &size, nullptr) != 1 ||
        size == 0)
        return {};
    // One zeroed byte more than libewf is told of, so that the text ends in a NUL even if libewf
    // fills all size bytes.
    std::vector<uint8_t> value(size + 1, 0);
    if (libewf_handle_get_utf8_header_value(handle, name, length, value.data(), size, nullptr) != 1)
        return {};
    return reinterpret_cast<const char*>(value.data());
}

std::string hash_value(libewf_handle_t* handle, const char* identifier)
{
    // Hashes are short (an MD5 is 32 hex digits, a SHA-1 40), so a fixed buffer serves where
    // header_value must ask for the size first.
    uint8_t value[160] = {};
    if (libewf_handle_get_utf8_hash_value(handle, reinterpret_cast<const uint8_t*>(identifier),
                                          std::strlen(identifier), value, sizeof value,
                                          nullptr) != 1)
        return {};
    return reinterpret_cast<const char*>(value);
}

// libewf's names of the values in one of its tables (header or hash values), by their index.
template <class Count, class Size, class Get>
std::vector<std::string> value_names(libewf_handle_t* handle, Count count, Size size, Get get)
{
    uint32_t number = 0;
    if (count(handle, &number, nullptr) != 1)
        return {};
    std::vector<std::string> names;
    for (uint32_t index = 0; index < number; ++index) {
        size_t length = 0;
        // An index whose name cannot be had is skipped, not fatal: the list may be shorter than
        // number, and its positions need not match libewf's indexes.
        if (size(handle, index, &length, nullptr) != 1 || length == 0)
            continue;
        std::vector<uint8_t> name(length + 1, 0);
        if (get(handle, index, name.data(), length, nullptr) == 1)
            names.emplace_back(reinterpret_cast<const char*>(name.data()));
    }
    return names;
}

// A header value that holds the hash of the password the image was made with, not a fact.
bool withheld(const std::string& name)
{
    return name == "password";
}

// False, with a trace, when a segment's header sections inflate past their bound.
bool headers_fit(const ewf_segments& segments, const container_context& context)
{
    for (const std::optional<block_ptr>& block : segments.blocks()) {
        // An empty slot has no header to check and counts as fitting.
        const std::string why = block ? oversized_ewf_header(**block) : std::string();
        if (!why.empty()) {
            const std::string name = (*block)->name();
            context.trace_about(name, why + ", where real ones hold a few KiB of text: the EWF "
                                            "image cannot be read here");
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const byte_source> ewf_image::open(block_ptr first,
                                                   const container_context& context)
{
    ewf_segments segments(std::move(first), context);
    if (!segments.fill_gaps())
        return nullptr;
    // Each round opens the whole set anew, with a fresh handle and pool. If libewf finds segments
    // 1 to 3 corrupted, segment 4 is asked for and the next round opens all four. The loop ends
    // with an image, or with null as soon as a check or an opening fails or a segment is not
    // supplied.
    while (true) {
        // Must come before open_pool, which lets libewf at the headers, and in every round, since
        // segments may have joined the set since the last one.
        if (!headers_fit(segments, context))
            return nullptr;
        // The constructor is private, out of std::make_shared's reach.
        std::shared_ptr<ewf_image> image(new ewf_image());
        if (!image->open_pool(bfio_pool_of(segments.blocks()), context))
            return nullptr;
        // Only a definite 1 leads to asking for more; 0, and a failure of the query itself, let
        // the image through.
        if (libewf_handle_segment_files_corrupted(image->handle_, nullptr) != 1) {
            image->trace_details(context, segments.count());
            image->context_ = context;
            return image;
        }
        // Closes the handle and drops the pool of the shorter set before the user is asked.
        image.reset();
        // The segment asked for can reveal a new gap: once 4 is supplied, 6 may be found beside
        // it, and fill_gaps then asks for 5.
        if (!segments.ask_for_next() || !segments.fill_gaps())
            return nullptr;
    }
}

bool ewf_image::open_pool(bfio_pool_ptr pool, const container_context& context)
{
    libewf_error_t* error = nullptr;
    size64_t size = 0;
    // The steps stop at the first failure, a null pool before there is a handle. A handle made
    // before a later step failed stays in handle_, for the destructor to free.
    if (!pool || libewf_handle_initialize(&handle_, &error) != 1 ||
        libewf_handle_open_file_io_pool(handle_, pool.get(), LIBEWF_OPEN_READ, &error) != 1 ||
        libewf_handle_get_media_size(handle_, &size, &error) != 1) {
        context.trace("the EWF image cannot be opened: " + libewf_error(error));
        return false;
    }
    // The handle reads through the pool for as long as it is open, so the image keeps both.
    pool_ = std::move(pool);
    size_ = size;
    return true;
}

// Uses the handle without the lock: open calls this before anyone else has the image.
void ewf_image::trace_details(const container_context& context, std::size_t segments) const
{
    context.trace("EWF image of " + std::to_string(segments) + " segment file" +
                  (segments == 1 ? "" : "s") + ", " + std::to_string(size_) + " bytes of media");
    const std::pair<const char*, const char*> fields[] = {
        {"case_number", "case number"}, {"evidence_number", "evidence number"},
        {"examiner_name", "examiner"},  {"acquiry_date", "acquired"},
        {"description", "description"}, {"notes", "notes"}};
    for (const auto& field : fields) {
        const std::string value = header_value(handle_, field.first);
        if (!value.empty())
            context.trace(std::string(field.second) + ": " + value);
    }
    for (const auto& hash : {std::pair<const char*, const char*>{"MD5", "stored MD5"},
                             std::pair<const char*, const char*>{"SHA1", "stored SHA-1"}}) {
        const std::string value = hash_value(handle_, hash.first);
        if (!value.empty())
            context.trace(std::string(hash.second) + ": " + value);
    }
    uint32_t errors = 0;
    if (libewf_handle_get_number_of_acquiry_errors(handle_, &errors, nullptr) == 1)
        context.trace("acquisition errors: " + std::to_string(errors));
}

image_facts ewf_image::facts() const
{
    // The helpers below use the handle without locking; they must not take lock_ themselves, as a
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> hold(lock_);
    image_facts facts{{"format", "EWF"}};
    for (const std::string& name :
         value_names(handle_, libewf_handle_get_number_of_hash_values,
                     libewf_handle_get_hash_value_identifier_size,
                     libewf_handle_get_hash_value_identifier))
        facts.emplace_back(name, hash_value(handle_, name.c_str()));
    for (const std::string& name :
         value_names(handle_, libewf_handle_get_number_of_header_values,
                     libewf_handle_get_header_value_identifier_size,
                     libewf_handle_get_header_value_identifier)) {
        // Tested by name, before the value is even fetched.
        if (!withheld(name))
            facts.emplace_back(name, header_value(handle_, name.c_str()));
    }
    return facts;
}

bool ewf_image::read(unsigned long long offset, char* buffer, std::size_t count) const
{
    std::optional<unsigned long long> damage;
    // On damage the buffer has been filled all the same; only the result tells the caller not to
    // use it.
    return read_checked(offset, buffer, count, damage) && !damage;
}

bool ewf_image::read_as_stored(unsigned long long offset, char* buffer, std::size_t count) const
{
    std::optional<unsigned long long> damage;
    return read_checked(offset, buffer, count, damage);
}

bool ewf_image::read_checked(unsigned long long offset, char* buffer, std::size_t count,
                             std::optional<unsigned long long>& damage) const
{
    // Held over both the read and the look at the error list, so that no other read uses the
    // handle in between.
    std::lock_guard<std::mutex> hold(lock_);
    if (!read_range(size_, offset, buffer, count, [this](char* at, std::size_t n, off64_t from) {
            return libewf_handle_read_random(handle_, at, n, from, nullptr);
        }))
        return false;
    // Only after the read: libewf learns of a bad checksum when it reads the chunk, so asking
    // earlier would miss damage met for the first time. The result stays true, and the callers
    // decide what damage means to them.
    damage = damaged_at(offset, count);
    if (damage && context_)
        context_->trace("the image is damaged at offset " + std::to_string(*damage) +
                        ": a chunk there fails its checksum");
    return true;
}

// libewf keeps every chunk that failed so far, each as a run of sectors.
std::optional<unsigned long long> ewf_image::damaged_at(unsigned long long offset,
                                                        std::size_t count) const
{
    uint32_t errors = 0;
    uint32_t sector_bytes = 0;
    // Without a list of errors or a sector size nothing can be placed, and the range counts as
    // sound.
    if (libewf_handle_get_number_of_checksum_errors(handle_, &errors, nullptr) != 1 || errors == 0 ||
        libewf_handle_get_bytes_per_sector(handle_, &sector_bytes, nullptr) != 1)
        return std::nullopt;
    const unsigned long long end = offset + count;
    std::optional<unsigned long long> first;
    for (uint32_t index = 0; index < errors; ++index) {
        uint64_t start = 0;
        uint64_t sectors = 0;
        if (libewf_handle_get_checksum_error(handle_, index, &start, &sectors, nullptr) != 1)
            continue;
        // With 512-byte sectors, a run of 64 sectors from sector 64 covers bytes 32768 to 65535. A
        // read of 4096 bytes at 30720 then gives 32768; one at 40000 gives 40000, the run being
        // clipped to the start of the range.
        const unsigned long long from = start * sector_bytes;
        const unsigned long long to = from + sectors * sector_bytes;
        // The lowest offset is kept, so the order of libewf's list does not matter.
        if (from < end && to > offset && (!first || std::max(from, offset) < *first))
            first = std::max(from, offset);
    }
    return first;
}

// The body runs before the members are destroyed, so the handle is closed while pool_ still
// exists. handle_ is null when open_pool never got as far as making one.
ewf_image::~ewf_image()
{
    if (handle_) {
        libewf_handle_close(handle_, nullptr);
        libewf_handle_free(&handle_, nullptr);
    }
}
