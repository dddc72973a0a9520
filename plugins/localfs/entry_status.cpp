/*
 * Takes one statx snapshot of an entry and answers the later questions about times, mode, owner
 * and inode from it without another system call. Each getter first checks in the returned mask
 * that the file system filled the fields in; when it did not, the getter returns false and leaves
 * the caller's output untouched.
 */
#include "entry_status.h"

#include <fcntl.h>

std::unique_ptr<const entry_status> entry_status::look_up(const std::string& path)
{
    struct statx st;
    // The birth time is not among the basic statistics, so it has to be requested separately.
    constexpr unsigned int wanted = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, wanted, &st)
        != 0)
        return nullptr;
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<const entry_status>(new entry_status(st));
}

bool entry_status::time(qv::time_kind kind, qv::instant* at) const
{
    const statx_timestamp* stamp = timestamp(kind);
    if (!stamp)
        return false;
    *at = {stamp->tv_sec, stamp->tv_nsec};
    return true;
}

const statx_timestamp* entry_status::timestamp(qv::time_kind kind) const
{
    switch (kind) {
    case qv::time_modified:
        return has(STATX_MTIME) ? &st_.stx_mtime : nullptr;
    case qv::time_accessed:
        return has(STATX_ATIME) ? &st_.stx_atime : nullptr;
    case qv::time_changed:
        return has(STATX_CTIME) ? &st_.stx_ctime : nullptr;
    case qv::time_created:
        return has(STATX_BTIME) ? &st_.stx_btime : nullptr;
    }
    return nullptr;
}

bool entry_status::mode(unsigned int* mode) const
{
    // Both bits must be present, since the type and the permissions share stx_mode.
    if (!has(STATX_TYPE | STATX_MODE))
        return false;
    *mode = st_.stx_mode & (qv::mode_type_mask | qv::mode_permission_mask);
    return true;
}

bool entry_status::owner(unsigned long long* user, unsigned long long* group) const
{
    if (!has(STATX_UID | STATX_GID))
        return false;
    *user = st_.stx_uid;
    *group = st_.stx_gid;
    return true;
}

bool entry_status::identifier(unsigned long long* number, unsigned int* sequence) const
{
    if (!has(STATX_INO))
        return false;
    *number = st_.stx_ino;
    *sequence = 0;
    return true;
}
