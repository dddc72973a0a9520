// Everything the plug-ins say of rows' entries, for the host's details and its printed listing.
#include "qv/widget/widget_impl.h"

#include "qv/widget/rows/lvi.h"
#include "qv/widget/rows/slot_answer.h"
#include "qv/widget/view/row_path.h"

#include <QTreeWidgetItemIterator>

namespace {

// The time the row shows, for an item whose plug-in gives no time of its own.
qv::instant instant_of(const QDateTime& utc)
{
    const qint64 ms = utc.toMSecsSinceEpoch();
    // Rounds down, also before 1970, so that the remainder below is never negative: -1500 ms gives
    // -((1500 + 999) / 1000) = -2 seconds and 500,000,000 nanoseconds.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return {seconds, static_cast<unsigned int>((ms - seconds * 1000) * 1000000)};
}

// The item's own answers come first; has_time tells for each kind whether its entry in times
// counts.
void read_times(qv::item& item, const lvi& row, qv::row_attributes& out)
{
    for (qv::time_kind kind = qv::time_modified; kind <= qv::time_created; ++kind)
        out.has_time[kind] = slot_answer([&] { return item.time(kind, &out.times[kind]); });
    // Only the modified time has a fallback in the row; the other kinds stay marked as absent.
    if (!out.has_time[qv::time_modified] && row.modified().isValid()) {
        out.times[qv::time_modified] = instant_of(row.modified());
        out.has_time[qv::time_modified] = true;
    }
}

// The caller supplies names, because a selection collects them upwards from the row and the whole
// listing downwards on its way.
qv::row_attributes attributes_of(const lvi& row, const root_view& shown, const QStringList& names)
{
    qv::row_attributes out{};
    out.path = row_path(row, shown);
    out.name = row.item_name();
    out.names = names;
    out.folder = row.is_folder();
    out.size = row.size();
    qv::item& item = row.item();
    read_times(item, row, out);
    out.has_mode = slot_answer([&] { return item.mode(&out.mode); });
    out.has_owner = slot_answer([&] { return item.owner(&out.user, &out.group); });
    out.has_identifier = slot_answer([&] { return item.identifier(&out.number, &out.sequence); });
    out.state = item.state();
    // An empty link_target thus means either no link or a link whose plug-in gives no target.
    if (out.state & qv::state_link) {
        if (const char* target = item.link_target())
            out.link_target = QString::fromUtf8(target);
    }
    return out;
}

// The names from the top of the list down to row.
QStringList names_down_to(const QTreeWidgetItem* row)
{
    QStringList names;
    // Follows the list's own parents, not root_view::parent_of: while a row's children are the top
    // level, the names begin at those children, though the path still counts the rows above.
    for (; row; row = row->parent())
        names.prepend(static_cast<const lvi*>(row)->item_name());
    return names;
}

// row and, depth-first, the rows below it; unread folders are read on the way.
void list_subtree(lvi& row, QStringList names, const root_view& shown,
                  QList<qv::row_attributes>& out)
{
    // names is this call's own copy, so siblings don't see each other's names.
    names << row.item_name();
    out.append(attributes_of(row, shown, names));
    // Must come before the loop, which sees only children that exist. A file is not read here, but
    // children it already has are listed.
    if (row.is_folder())
        row.read_children();
    for (int index = 0; index < row.childCount(); ++index)
        list_subtree(static_cast<lvi&>(*row.child(index)), names, shown, out);
}

} // namespace

// Empty when refused as well as when nothing is selected. An exception ends the walk, and the rows
// gathered before it are still returned.
QList<qv::row_attributes> widget_impl::selected_attributes()
{
    if (!admitted("selected_attributes"))
        return {};
    scoped_sink sink(sink_);
    QList<qv::row_attributes> rows;
    try {
        for (QTreeWidgetItemIterator it(view_, QTreeWidgetItemIterator::Selected); *it; ++it) {
            const auto& row = static_cast<const lvi&>(**it);
            rows.append(attributes_of(row, root_view_, names_down_to(&row)));
        }
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
    return rows;
}

QList<qv::row_attributes> widget_impl::tree_attributes()
{
    if (!admitted("tree_attributes"))
        return {};
    scoped_sink sink(sink_);
    QList<qv::row_attributes> rows;
    try {
        // Starts at what the list shows now: rows set aside by the root view are left out.
        for (int index = 0; index < view_->topLevelItemCount(); ++index)
            list_subtree(static_cast<lvi&>(*view_->topLevelItem(index)), {}, root_view_, rows);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
    return rows;
}
