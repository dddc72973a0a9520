// The preview: the start of the current row's file, read on the worker without a progress
// dialog. It is not an operation of the explorer, so the tree stays usable meanwhile; whatever
// uses the plug-ins on the UI thread ends it first (end_preview).
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/rows/lvi.h"
#include "threading/ui_post.h"

#include <algorithm>

namespace {

// Read in pieces, so that a cancelled preview stops after the piece under way.
constexpr unsigned int piece_bytes = 16 * 1024;

// Why a preview has nothing to show, in words for the user (translated where it is shown).
struct unreadable {
    const char* reason;
};

// The first max_bytes of the item's first readable block (the file's content; further blocks
// are streams beside it). Throws cancelled, unreadable, or a failure of the plug-in.
QByteArray read_start(qv::item& item, unsigned int max_bytes, const cancel_token& cancel)
{
    qv::enumerator<qv::rwb>* raw_blocks = item.rwbs();
    if (!raw_blocks)
        throw unreadable{QT_TRANSLATE_NOOP("widget_impl", "The item has no content to read.")};
    const qv::destroyable_ptr<qv::enumerator<qv::rwb>> blocks(raw_blocks);
    qv::rwb* raw_block = blocks->next();
    if (!raw_block)
        throw unreadable{QT_TRANSLATE_NOOP("widget_impl", "The item has no content to read.")};
    const qv::destroyable_ptr<qv::rwb> block(raw_block);
    const unsigned long long size = block->size();
    if (size == qv::no_size)
        throw unreadable{QT_TRANSLATE_NOOP("widget_impl", "The content has no known size.")};
    const auto wanted = static_cast<unsigned int>(std::min<unsigned long long>(size, max_bytes));
    block->prepare(1);
    QByteArray bytes(static_cast<qsizetype>(wanted), Qt::Uninitialized);
    for (unsigned int done = 0; done < wanted;) {
        if (cancel.is_cancelled())
            throw cancelled();
        const unsigned int count = std::min(piece_bytes, wanted - done);
        if (!block->read(done, bytes.data() + done, count))
            throw unreadable{
                QT_TRANSLATE_NOOP("widget_impl", "The plug-in could not read the content.")};
        done += count;
    }
    return bytes;
}

} // namespace

bool widget_impl::start_preview(unsigned int max_bytes)
{
    if (!admitted("start_preview"))
        return false;
    lvi* row = current_row();
    if (!row || row->is_folder() || (row->item().state() & qv::state_encrypted))
        return false;
    scoped_sink sink(sink_);
    const quint64 ticket = ++preview_ticket_;
    try {
        if (!preview_worker_)
            preview_worker_ = std::make_unique<bkg_thrd_use>();
        preview_worker_->launch(
            [this, row, max_bytes, ticket, sink = &callbacks_](cancel_token& cancel) {
                scoped_sink installed(sink);
                read_preview(row, max_bytes, ticket, cancel);
            });
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return false;
    }
    return true;
}

void widget_impl::cancel_preview()
{
    end_preview();
}

// The row stays valid meanwhile: rows go only where the plug-ins are used on the UI thread,
// which ends the preview first.
void widget_impl::end_preview()
{
    end_search(true);
    ++preview_ticket_;
    if (preview_worker_ && preview_worker_->busy())
        preview_worker_->end_operations();
}

void widget_impl::read_preview(lvi* row, unsigned int max_bytes, quint64 ticket,
                               cancel_token& cancel)
{
    QByteArray bytes;
    QString failure;
    try {
        bytes = read_start(row->item(), max_bytes, cancel);
    } catch (const cancelled&) {
        return;
    } catch (const unreadable& e) {
        failure = tr(e.reason);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        failure = tr("The plug-in could not read the content.");
    }
    ui_post_for(this, [this, ticket, bytes, failure] {
        if (ticket == preview_ticket_)
            emit preview_ready(bytes, failure);
    });
}
