#include "qv/widget/export/export_progress.h"

#include "diagnostics/baselib.h"
#include "qv/widget/dialogs/progr.h"
#include "threading/ui_post.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds post_interval(100);

// With a count, the text takes the plural form for it (its %n).
QString tr(const char* text, int count = -1)
{
    return QCoreApplication::translate("widget_impl", text, nullptr, count);
}

QString size_text(std::uint64_t bytes)
{
    return GetFormattedSize(bytes, false, false);
}

} // namespace

void export_progress::item(const QString& name)
{
    name_ = name;
    in_file_ = 0;
    file_size_ = 0;
    post_if_due();
}

void export_progress::written(std::uint64_t done, std::uint64_t size)
{
    in_file_ = done;
    file_size_ = size;
    post_if_due();
}

void export_progress::file_done(std::uint64_t size)
{
    in_file_ = 0;
    file_size_ = 0;
    done_.file_written(size);
}

QString export_progress::counts_text() const
{
    const std::uint64_t bytes = done_.bytes + in_file_;
    if (!total_)
        return tr("Written so far: %n file(s), %1", static_cast<int>(done_.files))
            .arg(size_text(bytes));
    // The noun follows the total: "0 of 1 file", "1 of 2 files".
    return tr("%1 of %n file(s), %2 of %3", static_cast<int>(total_->files))
        .arg(done_.files)
        .arg(size_text(std::min(bytes, total_->bytes)), size_text(total_->bytes));
}

void export_progress::post_if_due()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < next_post_)
        return;
    next_post_ = now + post_interval;
    // Translated only when shown: a folder of 100,000 files needs a few dozen of these texts.
    const QString text = tr("Extracting %1...").arg(name_);
    const QString counts = counts_text();
    // The bar goes by bytes; by files where the export holds no bytes to speak of; without a
    // total, over the file being written.
    std::uint64_t done = in_file_, total = file_size_;
    if (total_ && total_->bytes > 0) {
        done = done_.bytes + in_file_;
        total = total_->bytes;
    } else if (total_) {
        done = done_.files;
        total = total_->files;
    }
    ui_post_for(dialog_, [dialog = dialog_, text, counts, done, total] {
        dialog->show_progress(text, counts, done, total);
    });
}
