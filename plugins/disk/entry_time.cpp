#include "entry_time.h"

#include "ext_inode.h"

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

std::optional<timespec> recorded_time(const file_system& fs, const TSK_FS_META& meta)
{
    const TSK_FS_TYPE_ENUM type = fs.info()->ftype;
    if (TSK_FS_TYPE_ISISO9660(type))
        return iso9660_time(fs, meta.addr);
    if (TSK_FS_TYPE_ISEXT(type)) {
        if (const std::optional<ext_inode> inode = read_ext_inode(fs.info(), meta.addr))
            return inode->modified;
    }
    timespec time{};
    time.tv_sec = meta.mtime;
    time.tv_nsec = meta.mtime_nano;
    return time;
}

} // namespace

std::optional<timespec> modification_time(const file_system& fs, const TSK_FS_FILE& file)
{
    if (!file.meta)
        return std::nullopt;
    std::optional<timespec> time = recorded_time(fs, *file.meta);
    if (!time || (time->tv_sec == 0 && time->tv_nsec == 0))
        return std::nullopt;
    if (time->tv_nsec < 0 || time->tv_nsec >= 1000000000)
        time->tv_nsec = 0;
    return time;
}
