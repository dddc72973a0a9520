// The search that the host's filter runs as the user types: the names below the place shown,
// walked on the worker without a progress dialog, the matches handed to the host in batches.
// Like the preview it is not an operation of the explorer: the tree stays usable meanwhile, and
// whatever uses the plug-ins on the UI thread ends it first (end_preview).
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/rows/lvi.h"
#include "threading/ui_post.h"

#include <chrono>

namespace {

// Enough for any list a user reads; a pattern that matches more says so (status 1).
constexpr std::size_t name_search_limit = 10000;

// Hands the matches found so far to the UI thread: the first at once, so that the user sees
// them while the walk goes on, then at most every 100 ms. Worker thread.
class match_stream {
public:
    using deliver_fn = std::function<void(const QStringList&)>;
    explicit match_stream(deliver_fn deliver) : deliver_(std::move(deliver)) {}

    void offer(const std::vector<search_match>& found, bool last)
    {
        if (found.size() == handed_ || (!last && handed_ > 0 && clock::now() < next_))
            return;
        QStringList paths;
        for (; handed_ < found.size(); ++handed_) {
            // A match that no path leads to could not be opened from the list.
            if (!found[handed_].path.isEmpty())
                paths.append(found[handed_].path);
        }
        next_ = clock::now() + std::chrono::milliseconds(100);
        if (!paths.isEmpty())
            deliver_(paths);
    }

private:
    using clock = std::chrono::steady_clock;
    deliver_fn deliver_;
    std::size_t handed_ = 0;
    clock::time_point next_;
};

} // namespace

bool widget_impl::start_name_search(const QString& text)
{
    end_search(false);
    if (!admitted("start_name_search"))
        return false;
    lvi* row = search_start();
    if (!row || text.isEmpty())
        return false;
    scoped_sink sink(sink_);
    try {
        const std::optional<QString> prefix = search_prefix(*row);
        const quint64 ticket = ++search_ticket_;
        if (!search_worker_)
            search_worker_ = std::make_unique<bkg_thrd_use>();
        search_worker_->launch([this, row, children = child_items(*row), text, prefix, ticket,
                                sink = &callbacks_](cancel_token& cancel) {
            scoped_sink installed(sink);
            search_names(row, children, text, prefix, ticket, cancel);
        });
        searching_ = true;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return false;
    }
    return true;
}

void widget_impl::cancel_name_search()
{
    end_search(false);
}

// The entered row whose contents are shown; else the current row, or the nearest row above it,
// that can be searched (a folder, an entered file, an archive).
lvi* widget_impl::search_start() const
{
    if (lvi* shown = root_view_.shown_row())
        return shown;
    for (auto* row = static_cast<lvi*>(view_->currentItem()); row; row = root_view_.parent_of(*row)) {
        if (findable(*row))
            return row;
    }
    return nullptr;
}

// The items of row's children, where its rows have been read: the top level of the list for
// the entered row shown there. Searching through them spares the walk a new reading of the
// container, the larger part of the time before the first match. Empty where the children are
// unread.
std::vector<qv::item*> widget_impl::child_items(lvi& row) const
{
    std::vector<qv::item*> items;
    const bool shown = &row == root_view_.shown_row();
    if (!shown && row.children_unread())
        return items;
    const int count = shown ? view_->topLevelItemCount() : row.childCount();
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        items.push_back(&static_cast<lvi*>(shown ? view_->topLevelItem(i) : row.child(i))->item());
    return items;
}

// The row and the items stay valid meanwhile: rows go only where the plug-ins are used on the
// UI thread, which ends the search first.
void widget_impl::end_search(bool announce)
{
    if (!searching_)
        return;
    searching_ = false;
    const quint64 ended = ++search_ticket_;
    if (search_worker_ && search_worker_->busy())
        search_worker_->end_operations();
    if (announce)
        QMetaObject::invokeMethod(
            this,
            [this, ended] {
                if (ended == search_ticket_)
                    emit name_search_ended(2);
            },
            Qt::QueuedConnection);
}

void widget_impl::search_names(lvi* row, const std::vector<qv::item*>& children,
                               const QString& text, const std::optional<QString>& prefix,
                               quint64 ticket, cancel_token& cancel)
{
    search_request request;
    request.text = text;
    request.limit = name_search_limit;
    match_stream stream([this, ticket](const QStringList& paths) {
        ui_post_for(this, [this, ticket, paths] {
            if (ticket == search_ticket_)
                emit name_search_matched(paths);
        });
    });
    int status = 3;
    try {
        subtree_search search(*engine_, request, cancel,
                              [&stream](std::uint64_t, const std::vector<search_match>& found) {
                                  stream.offer(found, false);
                              });
        const search_result result = children.empty() ? search.run(row->item(), prefix)
                                                      : search.run_over(children, prefix);
        stream.offer(result.matches, true);
        status = result.truncated ? 1 : 0;
    } catch (const cancelled&) {
        return;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
    ui_post_for(this, [this, ticket, status] {
        if (ticket != search_ticket_)
            return;
        searching_ = false;
        emit name_search_ended(status);
    });
}
