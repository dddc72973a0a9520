#include "entry_time.h"

#include "ext_inode.h"

#include <cstdint>

// The header declares TSK's C functions without C linkage.
extern "C" {
#include <tsk/fs/tsk_iso9660.h>
}

namespace {

// TSK converts an ISO 9660 recording time as local time and ignores the record's own offset
// from UTC (in quarters of an hour), so it is read from the record again.
std::optional<timespec> iso9660_time(const file_system& fs, TSK_INUM_T address)
{
    iso9660_inode inode{};
    if (iso9660_dinode_load(reinterpret_cast<ISO_INFO*>(fs.info()), address, &inode) != 0) {
        tsk_error_reset();
        return std::nullopt;
    }
    const record_data& at = inode.dr.rec_time;
    if (at.month < 1 || at.month > 12 || at.day < 1 || at.day > 31 || at.hour > 23 ||
        at.min > 59 || at.sec > 59)
        return std::nullopt;
    tm fields{};
    fields.tm_year = at.year;
    fields.tm_mon = at.month - 1;
    fields.tm_mday = at.day;
    fields.tm_hour = at.hour;
    fields.tm_min = at.min;
    fields.tm_sec = at.sec;
    timespec time{};
    time.tv_sec = timegm(&fields) - at.gmt_off * 15 * 60;
    return time;
}

std::optional<timespec> ext_time(const ext_inode& inode, qv::time_kind kind)
{
    switch (kind) {
    case qv::time_modified: return inode.modified;
    case qv::time_accessed: return inode.accessed;
    case qv::time_changed: return inode.changed;
    case qv::time_created: return inode.created;
    }
    return std::nullopt;
}

std::optional<timespec> tsk_time(const TSK_FS_META& meta, qv::time_kind kind)
{
    const auto made = [](time_t seconds, std::uint32_t nanoseconds) {
        timespec time{};
        time.tv_sec = seconds;
        time.tv_nsec = static_cast<long>(nanoseconds);
        return time;
    };
    switch (kind) {
    case qv::time_modified: return made(meta.mtime, meta.mtime_nano);
    case qv::time_accessed: return made(meta.atime, meta.atime_nano);
    case qv::time_changed: return made(meta.ctime, meta.ctime_nano);
    case qv::time_created: return made(meta.crtime, meta.crtime_nano);
    }
    return std::nullopt;
}

std::optional<timespec> recorded_time(const file_system& fs, const TSK_FS_META& meta,
                                      qv::time_kind kind)
{
    const TSK_FS_TYPE_ENUM type = fs.info()->ftype;
    // A directory record keeps one time, when it was recorded: the modification time here,
    // where TSK files it as the creation time.
    if (TSK_FS_TYPE_ISISO9660(type))
        return kind == qv::time_modified ? iso9660_time(fs, meta.addr) : std::nullopt;
    if (TSK_FS_TYPE_ISEXT(type)) {
        if (const std::optional<ext_inode> inode = read_ext_inode(fs.info(), meta.addr))
            return ext_time(*inode, kind);
    }
    return tsk_time(meta, kind);
}

} // namespace

std::optional<timespec> entry_time(const file_system& fs, const TSK_FS_FILE& file,
                                   qv::time_kind kind)
{
    if (!file.meta)
        return std::nullopt;
    std::optional<timespec> time = recorded_time(fs, *file.meta, kind);
    if (!time || (time->tv_sec == 0 && time->tv_nsec == 0))
        return std::nullopt;
    if (time->tv_nsec < 0 || time->tv_nsec >= 1000000000)
        time->tv_nsec = 0;
    return time;
}
