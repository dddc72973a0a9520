#include "qv/widget/export/manifest_log.h"

#include "qv/widget/export/local_file_writer.h"

#include <QCoreApplication>

manifest_log::manifest_log() : hasher_(export_chunk_size) {}

// By the time a file lands (after a sync of its data), the lanes are long past its end.
void manifest_log::landed(const QByteArray& exported)
{
    if (waiting_.empty())
        return;
    waiting_file landed = std::move(waiting_.front());
    waiting_.pop_front();
    landed.entry.exported = exported;
    landed.entry.digests = landed.digests->wait();
    if (!landed.entry.digests)
        landed.entry.left_out =
            QCoreApplication::translate("widget_impl", "its digests could not be computed");
    rows_.push_back(std::move(landed.entry));
}

void manifest_log::not_landed(const QString& why)
{
    if (waiting_.empty())
        return;
    manifest_entry entry = std::move(waiting_.front().entry);
    waiting_.pop_front();
    entry.left_out = why;
    rows_.push_back(std::move(entry));
}
