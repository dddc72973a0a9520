#include "qv/widget/export/manifest_log.h"

#include "qv/widget/export/local_file_writer.h"

manifest_log::manifest_log() : hasher_(export_chunk_size) {}

void manifest_log::landed(const QByteArray& exported)
{
    if (waiting_.empty())
        return;
    waiting_.front().exported = exported;
    rows_.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
}

void manifest_log::not_landed(const QString& why)
{
    if (waiting_.empty())
        return;
    manifest_entry entry = std::move(waiting_.front());
    waiting_.pop_front();
    entry.digests.reset();
    entry.left_out = why;
    rows_.push_back(std::move(entry));
}
