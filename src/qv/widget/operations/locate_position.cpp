// Selecting the row at a position of a storage space: the plug-in that numbered the space says
// what lies there, and the rows on the way to it are opened; without its answer, the rows read
// so far tell.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "qv/widget/rows/extent_index.h"
#include "qv/widget/operations/locate_progress.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/view/path_matcher.h"

namespace {

bool known_kind(qv::place_kind kind)
{
    return kind >= qv::place_item && kind <= qv::place_outside;
}

// The row of the space's first range: any row of a space leads to the plug-in that numbered it.
lvi* first_row_in(const extent_index& extents, unsigned int space)
{
    for (const extent_index::space_entry& entry : extents.spaces()) {
        if (entry.number == space)
            return entry.row;
    }
    return nullptr;
}

} // namespace

bool widget_impl::select_at(unsigned int space, unsigned long long offset)
{
    if (!admitted("select_at"))
        return false;
    scoped_sink sink(sink_);
    const QPointer<widget_impl> alive(this);
    try {
        lvi* found = extents_->find(space, offset);
        if (lvi* asked = found ? found : first_row_in(*extents_, space)) {
            if (const std::optional<bool> selected = select_located(*asked, space, offset))
                return *selected;
        }
        if (!found)
            return false;
        view_->select_row(*found);
        return true;
    } catch (const cancelled&) {
        // An enter on the way to the row was cancelled, or the explorer went during it.
        if (alive && view_)
            view_->refit_columns();
        return false;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return false;
    }
}

std::optional<bool> widget_impl::select_located(lvi& asked, unsigned int space,
                                                unsigned long long offset)
{
    lvi& container = container_of(asked);
    const located found = locate_in_background(asked, space, offset);
    stop_if_view_gone();
    if (!known_kind(found.kind))
        return std::nullopt;
    const list_view::fitting_hold held(*view_);
    lvi* target = found.path.isEmpty() ? nullptr : match_in_place(container, found.path);
    stop_if_view_gone();
    const bool names_data = found.kind == qv::place_item || found.kind == qv::place_slack;
    if (!target && names_data) {
        view_->refit_columns();
        return std::nullopt;
    }
    if (target) {
        view_->select_row(*target);
        // A row outside the place shown is selected when it returns to the list.
        if (target->treeWidget() == view_) {
            view_->setCurrentItem(target, 0, QItemSelectionModel::NoUpdate);
            view_->scrollToItem(target);
        }
    }
    view_->refit_columns();
    // Past the end of the space, the entered row whose space it is names where.
    tell_place(found.kind, offset, found.kind == qv::place_outside ? &container : target);
    return target != nullptr;
}

// The place shown stays: where it shows a row's children as the top level, the rows go back under
// it for the match (which reads them through their parents) and are shown again after it.
lvi* widget_impl::match_in_place(lvi& container, const QString& path)
{
    const auto open = [this](lvi& row) { open_on_jump(row); };
    lvi* shown = root_view_.shown_row();
    if (!shown)
        return match_path(container, path, open);
    const QPointer<widget_impl> alive(this);
    root_view_.restore_root(*view_);
    try {
        lvi* target = match_path(container, path, open);
        root_view_.show_as_root(*view_, *shown);
        return target;
    } catch (const cancelled&) {
        if (alive && view_)
            root_view_.show_as_root(*view_, *shown);
        throw;
    }
}

widget_impl::located widget_impl::locate_in_background(lvi& asked, unsigned int space,
                                                       unsigned long long offset)
{
    auto answer = std::make_shared<located>();
    launch([this, row = &asked, space, offset, answer](cancel_token& cancel) {
        locate_item(row, space, offset, answer, cancel);
    });
    wait_for_operation();
    return *answer;
}

// The answer is read on the UI thread only after the operation's end has arrived there.
void widget_impl::locate_item(lvi* row, unsigned int space, unsigned long long offset,
                              std::shared_ptr<located> answer, cancel_token& cancel)
{
    try {
        const QString text = tr("Finding what lies at offset %1...").arg(offset);
        post_caption(text);
        locate_progress progress(progress_, cancel, text);
        qv::place_kind kind = qv::place_unknown;
        const char* path = row->item().locate(space, offset, &progress, &kind);
        if (cancel.is_cancelled() || !path || !known_kind(kind))
            return;
        answer->path = QString::fromUtf8(path);
        answer->kind = kind;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
}

lvi& widget_impl::container_of(lvi& row) const
{
    lvi* top = &row;
    for (lvi* above = root_view_.parent_of(row); above; above = root_view_.parent_of(*above)) {
        if (above->entered())
            return *above;
        top = above;
    }
    return *top;
}

// A file's data needs no words: the selected row says it. Told from the event loop, as every
// status message is: a host slot that resets the tree must not meet this call's frames.
void widget_impl::tell_place(qv::place_kind kind, unsigned long long offset, const lvi* holder)
{
    const QString at = QString::number(offset);
    const QString name = holder ? QString::fromUtf8(holder->item().name()) : QString();
    QString text;
    switch (kind) {
    case qv::place_slack:
        text = tr("Offset %1 lies in the slack space of “%2”: past the end of its data, in the "
                  "last block it occupies.")
                   .arg(at, name);
        break;
    case qv::place_unallocated:
        text = holder ? tr("Offset %1 lies in unallocated space of “%2”.").arg(at, name)
                      : tr("Offset %1 lies in unallocated space.").arg(at);
        break;
    case qv::place_metadata:
        text = holder ? tr("Offset %1 lies in the structures of the file system in “%2”, not in "
                           "a file.")
                            .arg(at, name)
                      : tr("Offset %1 lies in a partition table or in another structure outside "
                           "the partitions.")
                            .arg(at);
        break;
    case qv::place_outside:
        text = tr("Offset %1 lies past the end of “%2”: nothing is stored there.").arg(at, name);
        break;
    default:
        return;
    }
    tell_host(&widget_impl::status_message, text);
}
