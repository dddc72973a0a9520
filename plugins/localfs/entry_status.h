// What an exact copy needs of a local entry: the entry itself (a link, not its target), as
// statx describes it.
#pragma once

#include <qv/item.h>

#include <sys/stat.h>

#include <memory>
#include <string>

class entry_status {
public:
    // The entry at the absolute path, a final link not followed; null when it cannot be looked
    // up (gone, or no search right on the way).
    static std::unique_ptr<const entry_status> look_up(const std::string& path);

    // The time of kind with its nanoseconds; false where the file system keeps none of that
    // kind (a birth time on a file system without one).
    bool time(qv::time_kind kind, qv::instant* at) const;
    // st_mode: the type and every permission bit, set-id and sticky included.
    bool mode(unsigned int* mode) const;
    bool owner(unsigned long long* user, unsigned long long* group) const;
    // The inode number; this file system keeps no count of reuse (0).
    bool identifier(unsigned long long* number, unsigned int* sequence) const;

private:
    explicit entry_status(const struct statx& st) : st_(st) {}

    bool has(unsigned int fields) const { return (st_.stx_mask & fields) == fields; }
    // The time of kind; null where there is none.
    const statx_timestamp* timestamp(qv::time_kind kind) const;

    struct statx st_;
};
