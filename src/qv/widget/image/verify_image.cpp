// What the disk image that holds a row says of itself, and the verify of the
// hashes it stores of its media: the host's calls and the context menu's
// "Verify image".
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"

#include "qv/widget/image/image_facts.h"
#include "qv/widget/image/media_verify.h"
#include "qv/widget/operations/locate_progress.h"
#include "qv/widget/rows/lvi.h"
#include "threading/ui_post.h"

#include <QMessageBox>

using image_ptr = std::unique_ptr<qv::image_info, qv::delete_destroyable>;

namespace {

// The first row below row as its item delivered the rows: where row's children
// are the list's top level, the first of them.
lvi* first_child(const lvi& row, const QTreeWidget& view, const root_view& shown)
{
    if (shown.shown_row() == &row)
        return static_cast<lvi*>(view.topLevelItem(0));
    return static_cast<lvi*>(row.child(0));
}

bool stores_hash(const QList<qv::image_fact>& facts)
{
    return !fact_value(facts, QStringLiteral("md5")).isEmpty() ||
        !fact_value(facts, QStringLiteral("sha1")).isEmpty();
}

} // namespace

image_ptr widget_impl::image_holding(lvi& row) const
{
    // The image file's own row: the top-level rows of its contents answer for it.
    if (row.entered()) {
        if (lvi* first = first_child(row, *view_, root_view_)) {
            if (qv::image_info* image = first->item().image())
                return image_ptr(image);
        }
    }
    for (lvi* at = &row; at; at = root_view_.parent_of(*at)) {
        if (qv::image_info* image = at->item().image())
            return image_ptr(image);
    }
    return nullptr;
}

bool widget_impl::verifiable(lvi& row) const
{
    const image_ptr image = image_holding(row);
    return image && stores_hash(read_image_facts(image->facts()));
}

QList<qv::image_fact> widget_impl::current_image_facts()
{
    if (!admitted("current_image_facts"))
        return {};
    scoped_sink sink(sink_);
    try {
        lvi* row = current_row();
        const image_ptr image = row ? image_holding(*row) : nullptr;
        return image ? read_image_facts(image->facts()) : QList<qv::image_fact>();
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return {};
    }
}

qv::image_verdict widget_impl::verify_image()
{
    const qv::image_verdict refused{2, tr("No disk image holds the current row.")};
    if (!admitted("verify_image"))
        return {2, tr("The explorer is busy.")};
    scoped_sink sink(sink_);
    lvi* row = current_row();
    if (!row)
        return refused;
    try {
        return verify_row(*row).verdict;
    } catch (const cancelled&) {
        return {2, tr("The verify of the image was cancelled.")};
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return {2, tr("The verify of the image failed.")};
    }
}

widget_impl::verify_answer widget_impl::verify_row(lvi& row)
{
    end_preview();
    std::shared_ptr<qv::image_info> image = image_holding(row);
    // An image file's row whose contents are unread: they say what the image is.
    if (!image && !row.is_folder() && row.children_unread()) {
        open_on_jump(row);
        image = image_holding(row);
    }
    if (!image)
        return {{2, tr("No disk image holds “%1”.").arg(row.item_name())}, false};
    const QList<qv::image_fact> facts = read_image_facts(image->facts());
    auto answer = std::make_shared<verify_answer>();
    const QString text = tr("Verifying the image's media...");
    launch([this, image, facts, answer, text](cancel_token& cancel) {
        post_caption(tr("Verify image"));
        locate_progress progress(progress_, cancel, text);
        try {
            std::unique_ptr<qv::rwb, qv::delete_destroyable> media(image->media());
            answer->verdict = verify_media(media.get(), facts,
                [&progress](auto done, auto total) { return progress.step(done, total); });
        } catch (const std::exception& e) {
            QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
            answer->verdict = {2, tr("The verify of the image failed.")};
        }
        answer->cancelled = cancel.is_cancelled();
    });
    wait_for_operation();
    QMetaObject::invokeMethod(
        this,
        [this, verdict = answer->verdict] { emit image_verified(verdict.text, verdict.status); },
        Qt::QueuedConnection);
    return *answer;
}

void widget_impl::verify_from_menu(lvi& row)
{
    const QPointer<widget_impl> alive(this);
    try {
        const verify_answer answer = verify_row(row);
        if (answer.cancelled || !alive)
            return;
        if (answer.verdict.status != 0)
            warn(answer.verdict.text);
        else if (unattended())
            note_unattended(answer.verdict.text, tr("OK"));
        else
            QMessageBox::information(view_, tr("Verify image"), answer.verdict.text);
    } catch (const cancelled&) {
        // The explorer went during the verify.
    }
}
