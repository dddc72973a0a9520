/*
 * Thins out the worker's reports: new names and byte counts pass through one shared time check,
 * and what gets through is posted to the dialog.
 */
#include "qv/widget/export_progress.h"

#include "qv/widget/local_file_writer.h"
#include "qv/widget/progr.h"
#include "threading/ui_post.h"

#include <QCoreApplication>

namespace {

constexpr std::chrono::milliseconds post_interval(100);

} // namespace

void export_progress::item(const QString& name)
{
    name_ = name;
    post_if_due(0, 0);
}

void export_progress::written(std::uint64_t done, std::uint64_t size)
{
    if (size > export_chunk_size)
        post_if_due(done, size);
}

void export_progress::post_if_due(std::uint64_t done, std::uint64_t total)
{
    const auto now = std::chrono::steady_clock::now();
    // Dropped, not queued: after a post at 0 ms, a report at 90 is lost, one at 100 passes.
    if (now < next_post_)
        return;
    next_post_ = now + post_interval;
    // Translated only when shown: a folder of 100,000 files needs a few dozen of these texts.
    const QString text =
        QCoreApplication::translate("widget_impl", "Extracting %1...").arg(name_);
    // Captures copies, since the worker may change name_ before this runs.
    ui_post_for(dialog_, [dialog = dialog_, text, done, total] {
        dialog->show_progress(text, done, total);
    });
}
