#include "entry_listing.h"

#include "entry_metadata.h"
#include "entry_name.h"
#include "sevenzip_reader.h"
#include "utf8_names_scope.h"

#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A single compressed file is counted to its end to learn its size; past this bound its size is
// left unknown rather than decompressing without end.
constexpr unsigned long long max_counted_bytes = 64ull << 30;

node_kind kind_of(archive_entry* entry)
{
    const auto type = archive_entry_filetype(entry);
    if (type == AE_IFDIR)
        return node_kind::folder;
    if (archive_entry_hardlink(entry) && archive_entry_size(entry) <= 0)
        return node_kind::hardlink;
    if (type == AE_IFLNK)
        return node_kind::symlink;
    return type == AE_IFREG || type == 0 ? node_kind::file : node_kind::special;
}

std::string link_of(archive_entry* entry, node_kind kind)
{
    if (kind == node_kind::hardlink)
        return escaped_text(archive_entry_hardlink(entry));
    if (kind == node_kind::symlink)
        return escaped_text(archive_entry_symlink(entry));
    return std::string();
}

entry_fields fields_of(archive* reader, archive_entry* entry, long ordinal)
{
    entry_fields fields;
    fields.path = entry_path(
        entry, (archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP);
    fields.kind = kind_of(entry);
    fields.ordinal = ordinal;
    const la_int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
    fields.size = size > 0 ? static_cast<unsigned long long>(size) : 0;
    fields.link = link_of(entry, fields.kind);
    if (fields.kind == node_kind::file && archive_entry_hardlink(entry))
        fields.hard_link = link_of(entry, node_kind::hardlink);
    fields.encrypted = archive_entry_is_encrypted(entry) != 0;
    read_metadata(reader, entry, fields);
    return fields;
}

// The name of a single compressed file: the archive's own name without its compression suffix.
std::string unpacked_name(const std::string& archive_name)
{
    static const char* const suffixes[] = {".gz", ".bz2", ".xz", ".zst", ".lz4", ".lz", ".lzma", ".Z"};
    for (const char* suffix : suffixes) {
        const std::string ending(suffix);
        if (archive_name.size() > ending.size() &&
            archive_name.compare(archive_name.size() - ending.size(), ending.size(), ending) == 0)
            return archive_name.substr(0, archive_name.size() - ending.size());
    }
    return archive_name + ".data";
}

listing_result list_single_stream(archive_session& session, archive* reader)
{
    // Raw data without a filter is any file at all: not ours.
    if (archive_filter_count(reader) <= 1)
        return listing_result::declined;
    entry_fields fields;
    fields.path = unpacked_name(session.name());
    fields.ordinal = 0;
    std::vector<unsigned char> chunk(1u << 16);
    la_ssize_t got = 0;
    while (fields.size <= max_counted_bytes &&
           (got = archive_read_data(reader, chunk.data(), chunk.size())) > 0)
        fields.size += static_cast<unsigned long long>(got);
    if (got < 0) {
        const char* why = archive_error_string(reader);
        session.trace("the data of " + session.name() + " ends in damage: " + (why ? why : "?"));
    }
    if (fields.size > max_counted_bytes) {
        session.trace(session.name() + " unpacks to more than " + std::to_string(max_counted_bytes) +
                      " bytes: it is not read");
        fields.kind = node_kind::special;
    }
    session.tree().add(std::move(fields));
    return listing_result::listed;
}

// A compressed file whose data begins with zero blocks (a disk image, say) passes for an empty
// tar: it is the file, not an empty folder.
listing_result list_as_single_stream(archive_session& session)
{
    session.read_as_single_stream();
    const std::unique_ptr<archive_reader> reader = session.new_reader();
    archive_entry* entry = nullptr;
    if (!reader || archive_read_next_header(reader->get(), &entry) != ARCHIVE_OK)
        return listing_result::listed;
    return list_single_stream(session, reader->get());
}

// What a bidder took for an archive but holds nothing worth showing: uncompressed zero blocks
// (a zeroed or a wiped image, most often), which tar's bidder takes for an empty tar, and a text
// of lone words, which mtree's takes for a description of paths (one names each entry's type).
bool holds_no_archive(archive* reader, int status)
{
    const int format = archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK;
    if (status == ARCHIVE_EOF)
        return format == ARCHIVE_FORMAT_TAR;
    return format == ARCHIVE_FORMAT_MTREE && status == ARCHIVE_WARN;
}

// What cannot be read of an archive whose format's encryption libarchive does not decrypt.
enum class undecryptable { entries, names_too };

void warn_undecryptable(archive_session& session, qv::callbacks* cb, const char* format,
                        undecryptable what)
{
    const std::string text = session.name() + " is an encrypted " + format +
        " archive. This format cannot be decrypted here: " +
        (what == undecryptable::names_too
             ? "its names are encrypted too, so it cannot be opened."
             : "its encrypted entries cannot be read.");
    session.trace(text);
    if (cb)
        cb->ask_ok_cancel(text.c_str());
}

// Only zip: 7-Zip reports the capability too, but its reader refuses encrypted content.
bool decryptable(archive* reader)
{
    return (archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP;
}

bool is_7zip(archive* reader)
{
    return (archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_7ZIP;
}

// 7-Zip's encryption is read through the 7-Zip program; where that cannot be, the user reads why,
// and the archive is declined rather than shown as an empty or an unreadable folder.
listing_result list_through_program(archive_session& session, qv::callbacks* cb, bool names_encrypted)
{
    std::string why;
    std::unique_ptr<sevenzip_reader> reader = sevenzip_reader::list(session, names_encrypted, why);
    if (reader) {
        session.read_through(std::move(reader));
        return listing_result::listed;
    }
    const std::string text = session.name() + " is an encrypted 7-Zip archive, which is read "
        "through the 7-Zip program, and it cannot be read: " + why + ".";
    session.trace(text);
    if (cb)
        cb->ask_ok_cancel(text.c_str());
    return listing_result::declined;
}

// The last part of an entry's path, as its row names it.
std::string base_name(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Adds entry and every header after it to the tree, up to the end, damage or the tree's most
// nodes. True when an entry is encrypted in a format that cannot be decrypted here. When the
// listing stops at damage, suspect is the last entry, whose data the next header lay behind
// (none when it has no data, or only a password would read it).
bool list_headers(archive_session& session, archive_reader& reader, archive_entry* entry,
                  std::optional<entry_data>& suspect)
{
    archive* a = reader.get();
    bool undecryptable = false;
    int status = ARCHIVE_OK;
    std::optional<entry_data> last;
    for (long ordinal = 0; status == ARCHIVE_OK || status == ARCHIVE_WARN; ++ordinal) {
        entry_fields fields = fields_of(a, entry, ordinal);
        undecryptable = undecryptable || (fields.encrypted && !decryptable(a));
        last.reset();
        if (fields.kind == node_kind::file && !fields.encrypted)
            last = entry_data{ordinal, fields.size, base_name(fields.path)};
        if (!session.tree().add(std::move(fields))) {
            session.trace("the listing of " + session.name() + " stops after " +
                          std::to_string(ordinal) + " entries: it shows at most " +
                          std::to_string(entry_tree::max_nodes) + " files and folders");
            return undecryptable;
        }
        status = archive_read_next_header(a, &entry);
    }
    if (status != ARCHIVE_EOF) {
        session.trace("the listing of " + session.name() + " stops at damage: " + reader.error());
        suspect = std::move(last);
    }
    return undecryptable;
}

// The entry before the damage that stopped the listing may be what is cut or corrupt: it is read
// once, so that a failure marks it (see archive_session::read) before its row is shown.
void check_entry(archive_session& session, const entry_data& entry)
{
    std::vector<unsigned char> chunk(1u << 20);
    for (unsigned long long at = 0; at < entry.size;) {
        const auto count =
            static_cast<unsigned int>(std::min<unsigned long long>(chunk.size(), entry.size - at));
        if (qv::stop_requested() || !session.read(entry, at, chunk.data(), count))
            return;
        at += count;
    }
}

// A few of them by name; an archive cut short may miss the targets of thousands.
void trace_missing_link_targets(archive_session& session, const std::vector<std::string>& links)
{
    constexpr std::size_t named = 10;
    for (std::size_t i = 0; i < links.size() && i < named; ++i)
        session.trace(links[i] + " in " + session.name() +
                      " has no data: the member it links to is not in the archive");
    if (links.size() > named)
        session.trace(std::to_string(links.size() - named) + " more hard links in " + session.name() +
                      " have no data for the same reason");
}

} // namespace

listing_result list_entries(archive_session& session, qv::callbacks* cb)
{
    const utf8_names_scope utf8_names;
    const std::unique_ptr<archive_reader> reader = session.new_reader();
    if (!reader)
        return listing_result::declined;
    archive* a = reader->get();
    archive_entry* entry = nullptr;
    int status = archive_read_next_header(a, &entry);
    // Behind a filter it is the compressed file itself; without one, not ours.
    if (holds_no_archive(a, status))
        return archive_filter_count(a) > 1 ? list_as_single_stream(session) : listing_result::declined;
    if (status == ARCHIVE_EOF)
        return listing_result::listed;
    if (status < ARCHIVE_WARN) {
        // Declined rather than shown as an empty folder, which would read as an empty archive.
        if (archive_read_has_encrypted_entries(a) > 0) {
            if (is_7zip(a))
                return list_through_program(session, cb, true);
            warn_undecryptable(session, cb, archive_format_name(a), undecryptable::names_too);
            return listing_result::declined;
        }
        session.trace("cannot list " + session.name() + ": " + reader->error());
        return listing_result::declined;
    }
    if (archive_format(a) == ARCHIVE_FORMAT_RAW)
        return list_single_stream(session, a);
    std::optional<entry_data> suspect;
    const bool undecryptable = list_headers(session, *reader, entry, suspect);
    if (undecryptable && is_7zip(a))
        return list_through_program(session, cb, false);
    trace_missing_link_targets(session, session.tree().complete());
    if (suspect)
        check_entry(session, *suspect);
    if (undecryptable)
        warn_undecryptable(session, cb, archive_format_name(a), undecryptable::entries);
    return listing_result::listed;
}
