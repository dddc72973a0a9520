// One entry's data copied into a spool file (see spool_file.h) as far as it has been read out of
// order, so that a reader that seeks (an archive or a disk image inside the entry) gets each byte
// from the archive once. A read copies only up to its own end, never the rest of the entry: a
// reader that asks for a little at a time, and may stop between its reads, waits for no more
// than it asked for.
#pragma once

#include "archive_session.h"
#include "spool_file.h"

#include <string>
#include <vector>

class entry_spool {
public:
    // The spool of entry, read through session; both must outlive it.
    entry_spool(archive_session& session, const entry_data& entry);
    entry_spool(const entry_spool&) = delete;
    entry_spool& operator=(const entry_spool&) = delete;

    // Makes the empty spool; false (with a trace) when it cannot be made.
    bool create();
    // Copies count bytes of the entry from offset into buffer, first copying the entry from the
    // archive up to offset + count where the spool ends before; false (with a trace) when that
    // copy fails.
    bool read(unsigned long long offset, void* buffer, unsigned int count);

private:
    bool fill_to(unsigned long long end);
    void trace_progress(unsigned long long before) const;

    archive_session& session_;
    const entry_data& entry_;
    spool_file file_;
    unsigned long long filled_ = 0;  // the entry's bytes before it are in the file
    std::vector<unsigned char> chunk_;
};
