#include "entry_metadata.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// The modes that libarchive gives the entries of a zip or a 7z that keeps no Unix mode (one made
// on Windows, or by a tool that stores only DOS attributes): a file, a read-only file, a folder
// and a read-only folder. A Unix entry with one of these very modes cannot be told from such an
// entry and counts as one without a mode: an export then gives it its usual mode, where taking
// the made-up ones would give every file from Windows a mode that nobody chose.
constexpr unsigned int zip_made_up_modes[] = {AE_IFREG | 0664, AE_IFREG | 0444, AE_IFDIR | 0775,
                                              AE_IFDIR | 0555};
constexpr unsigned int sevenzip_made_up_modes[] = {AE_IFREG | 0666, AE_IFREG | 0444,
                                                   AE_IFDIR | 0777, AE_IFDIR | 0555};

template <std::size_t count>
bool is_one_of(const unsigned int (&modes)[count], unsigned int mode)
{
    return std::find(std::begin(modes), std::end(modes), mode) != std::end(modes);
}

int base_format(archive* reader)
{
    return archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK;
}

// The formats whose headers hold a Unix mode, an owner and a group: ISO 9660 only with its Rock
// Ridge extensions (without them libarchive makes up 0400 and 0700).
bool keeps_unix_fields(archive* reader)
{
    switch (base_format(reader)) {
    case ARCHIVE_FORMAT_TAR:
    case ARCHIVE_FORMAT_CPIO:
    case ARCHIVE_FORMAT_AR:
    case ARCHIVE_FORMAT_XAR:
        return true;
    case ARCHIVE_FORMAT_ISO9660:
        return archive_format(reader) == ARCHIVE_FORMAT_ISO9660_ROCKRIDGE;
    default:
        return false;
    }
}

bool keeps_mode(archive* reader, unsigned int mode)
{
    switch (base_format(reader)) {
    case ARCHIVE_FORMAT_ZIP:
        return !is_one_of(zip_made_up_modes, mode);
    case ARCHIVE_FORMAT_7ZIP:
        return !is_one_of(sevenzip_made_up_modes, mode);
    default:
        return keeps_unix_fields(reader);
    }
}

// tar's inode numbers are libarchive's own count, made for its link resolver.
bool keeps_identifier(archive* reader)
{
    const int format = base_format(reader);
    return format == ARCHIVE_FORMAT_CPIO || format == ARCHIVE_FORMAT_XAR;
}

// An id that no Linux system can give a file (uid_t has 32 bits) is damage, not an owner.
bool fits_an_id(la_int64_t id)
{
    return id >= 0 && id <= static_cast<la_int64_t>(UINT32_MAX);
}

std::optional<timespec> time_if(bool set, time_t seconds, long nanoseconds)
{
    return set ? std::optional<timespec>(timespec{seconds, nanoseconds}) : std::nullopt;
}

void read_times(archive* reader, archive_entry* entry, entry_fields& fields)
{
    auto& times = fields.times;
    times[static_cast<std::size_t>(entry_time::modified)] =
        time_if(archive_entry_mtime_is_set(entry), archive_entry_mtime(entry), archive_entry_mtime_nsec(entry));
    times[static_cast<std::size_t>(entry_time::accessed)] =
        time_if(archive_entry_atime_is_set(entry), archive_entry_atime(entry), archive_entry_atime_nsec(entry));
    times[static_cast<std::size_t>(entry_time::changed)] =
        time_if(archive_entry_ctime_is_set(entry), archive_entry_ctime(entry), archive_entry_ctime_nsec(entry));
    times[static_cast<std::size_t>(entry_time::created)] = time_if(
        archive_entry_birthtime_is_set(entry), archive_entry_birthtime(entry), archive_entry_birthtime_nsec(entry));
    // libarchive sets the access and change times of every zip entry, to 0 where no extra field
    // holds them.
    if (base_format(reader) != ARCHIVE_FORMAT_ZIP)
        return;
    for (auto at = times.begin() + 1; at != times.end(); ++at) {
        if (*at && (*at)->tv_sec == 0 && (*at)->tv_nsec == 0)
            at->reset();
    }
}

} // namespace

void read_metadata(archive* reader, archive_entry* entry, entry_fields& fields)
{
    read_times(reader, entry, fields);
    const unsigned int mode = archive_entry_mode(entry);
    if (keeps_mode(reader, mode))
        fields.mode = mode;
    const la_int64_t user = archive_entry_uid(entry);
    const la_int64_t group = archive_entry_gid(entry);
    if (keeps_unix_fields(reader) && fits_an_id(user) && fits_an_id(group))
        fields.owner = entry_owner{static_cast<std::uint32_t>(user), static_cast<std::uint32_t>(group)};
    if (keeps_identifier(reader) && archive_entry_ino_is_set(entry))
        fields.identifier = static_cast<unsigned long long>(archive_entry_ino64(entry));
}
