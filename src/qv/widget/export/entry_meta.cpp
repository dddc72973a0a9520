/*
 * Turns what an item tells of itself into the mode, times and permission bits for an export. The
 * mode is fetched first and passed to meta_of and file_type; the result of meta_of then goes to
 * file_permissions or folder_permissions. Where it holds no bits, these two fall back to the
 * process's umask.
 */
#include "qv/widget/export/entry_meta.h"

#include "qv/widget/rows/timestamps.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// The process's umask, read without changing it (umask(2) would, for every thread at once).
mode_t current_umask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // The value is octal text: "0022" is read as 18, which is 022.
            if (line.startsWith("Umask:"))
                return static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    // Reached when the status file cannot be opened or has no such line.
    return 022;
}

mode_t process_umask()
{
    // Read at the first use and kept, so a later change of the umask has no effect here.
    static const mode_t mask = current_umask();
    return mask;
}

// A plug-in that keeps no time of its own gives the text of modified(), parsed here, so that a
// malformed text fails the item as it always has.
std::optional<qv::instant> modified_of(qv::item& item)
{
    qv::instant at{};
    if (item.time(qv::time_modified, &at))
        return at;
    const char* text = item.modified();
    if (!text)
        return std::nullopt;
    const QDateTime parsed = parse_rfc3339(text);
    if (!parsed.isValid())
        return std::nullopt;
    const qint64 ms = parsed.toMSecsSinceEpoch();
    // Rounds down for times before 1970 too, so that the nanoseconds are never negative: -1500 ms
    // gives -2 seconds and 500,000,000 nanoseconds.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return qv::instant{seconds, static_cast<unsigned int>((ms - seconds * 1000) * 1000000)};
}

std::optional<qv::instant> time_of(qv::item& item, qv::time_kind kind)
{
    qv::instant at{};
    if (item.time(kind, &at) && at.nanoseconds < 1000000000)
        return at;
    return std::nullopt;
}

constexpr unsigned int plain_bits = 0777;

} // namespace

std::optional<unsigned int> mode_of(qv::item& item)
{
    unsigned int mode = 0;
    return item.mode(&mode) ? std::optional<unsigned int>(mode) : std::nullopt;
}

entry_meta meta_of(qv::item& item, std::optional<unsigned int> mode)
{
    entry_meta meta;
    meta.modified = modified_of(item);
    meta.accessed = time_of(item, qv::time_accessed);
    if (mode)
        meta.permissions = *mode & qv::mode_permission_mask;
    return meta;
}

unsigned int file_type(std::optional<unsigned int> mode)
{
    return mode ? *mode & qv::mode_type_mask : 0;
}

unsigned int file_permissions(const entry_meta& meta)
{
    // Source bits of 04755 come out as 0755; without source bits, a umask of 022 turns 0666 into
    // 0644.
    return meta.permissions ? *meta.permissions & plain_bits : 0666 & ~process_umask();
}

unsigned int folder_permissions(const entry_meta& meta)
{
    return meta.permissions ? *meta.permissions & plain_bits : 0777 & ~process_umask();
}
