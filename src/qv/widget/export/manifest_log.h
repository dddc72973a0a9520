// The rows of an export's manifest as the walk makes them. A file's row waits until the file has
// taken its name (landing_queue.h), which may be another than asked, and then records it; the
// queue lands files in the order they were added. Worker thread.
#pragma once

#include "qv/widget/export/file_hasher.h"
#include "qv/widget/export/manifest_entry.h"

#include <deque>
#include <vector>

class manifest_log {
public:
    manifest_log();

    void add(manifest_entry entry) { rows_.push_back(std::move(entry)); }
    // A file added to the landing queue, whose digests are on their way.
    void add_waiting(manifest_entry entry, std::shared_ptr<pending_digests> digests)
    {
        waiting_.push_back({std::move(entry), std::move(digests)});
    }
    // The first waiting file took name (its path below the chosen folder).
    void landed(const QByteArray& exported);
    // The first waiting file could not take its name.
    void not_landed(const QString& why);

    const std::vector<manifest_entry>& rows() const { return rows_; }
    // Three digests beside the writer.
    file_hasher& hasher() { return hasher_; }

private:
    std::vector<manifest_entry> rows_;
    struct waiting_file {
        manifest_entry entry;
        std::shared_ptr<pending_digests> digests;
    };
    std::deque<waiting_file> waiting_;
    file_hasher hasher_;
};
