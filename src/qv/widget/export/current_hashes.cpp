// "Compute hashes" of the host's details pane: the digests of the current row's file, read on
// the worker behind the progress dialog.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/export/block_digests.h"
#include "qv/widget/operations/locate_progress.h"
#include "qv/widget/rows/lvi.h"

namespace {

using block_ptr = std::unique_ptr<qv::rwb, qv::delete_destroyable>;
using blocks_ptr = std::unique_ptr<qv::enumerator<qv::rwb>, qv::delete_destroyable>;

// The file's content: its first readable block (further blocks are streams beside it).
block_ptr content_of(qv::item& item)
{
    // A null enumerator and one without a first block both end as a null pointer here. The
    // enumerator is released on return; the block belongs to the caller.
    const blocks_ptr blocks(item.rwbs());
    return blocks ? block_ptr(blocks->next()) : nullptr;
}

} // namespace

// Fetches the first block just to see whether there is one and calls no read on it. A standard
// exception on the way is logged and answered as no data.
bool widget_impl::current_has_data()
{
    if (!admitted("current_has_data"))
        return false;
    scoped_sink sink(sink_);
    try {
        lvi* row = current_row();
        return row && !row->is_folder() && content_of(row->item()) != nullptr;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return false;
    }
}

// Launches the reading as a job, waits for it, and then turns its answer into Qt strings. The
// caller gets nothing for a folder, a cancel or a failure alike; the warning is what tells a
// failure apart.
std::optional<qv::file_hashes> widget_impl::current_file_hashes()
{
    if (!admitted("current_file_hashes"))
        return std::nullopt;
    scoped_sink sink(sink_);
    lvi* row = current_row();
    if (!row || row->is_folder())
        return std::nullopt;
    struct answer {
        std::optional<file_digests> digests;
        QString failure;
    };
    // Owned by this method and the job together, so the job can still write its answer when the
    // wait below throws and this method returns first.
    auto result = std::make_shared<answer>();
    const QString text = tr("Computing the hashes of %1...").arg(row->item_name());
    try {
        // The item is captured as a bare pointer into the row, so the row has to stay in place
        // until the job ends.
        launch([this, item = &row->item(), text, result](cancel_token& cancel) {
            post_caption(tr("Compute hashes"));
            locate_progress progress(progress_, cancel, text);
            try {
                const block_ptr block = content_of(*item);
                if (!block)
                    throw std::runtime_error("the file has no content to read");
                result->digests = block_digests(
                    *block, [&progress](auto done, auto total) { return progress.step(done, total); });
            } catch (const std::exception& e) {
                // The failure is kept as text and shown after the wait, by the method that
                // launched the job. After a cancel the text stays empty, so that the user gets no
                // warning for a stop they asked for.
                QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
                if (!cancel.is_cancelled())
                    result->failure = QString::fromLocal8Bit(e.what());
            }
        });
        wait_for_operation();
    } catch (const cancelled&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return std::nullopt;
    }
    if (!result->failure.isEmpty())
        warn(tr("The hashes could not be computed: %1").arg(result->failure));
    // Digests can be absent without a failure text, for instance when step returned false.
    if (!result->digests)
        return std::nullopt;
    return qv::file_hashes{QString::fromStdString(result->digests->md5),
                           QString::fromStdString(result->digests->sha1),
                           QString::fromStdString(result->digests->sha256)};
}
