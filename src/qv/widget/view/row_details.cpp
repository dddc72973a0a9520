// What the host's details show of the selected rows, their paths for the clipboard, and the path
// of the current row that the host follows.
#include "qv/widget/widget_impl.h"

#include "qv/widget/view/row_path.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/rows/type_icons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidgetItemIterator>

namespace {

QList<lvi*> selected_in_order(QTreeWidget& view)
{
    QList<lvi*> rows;
    for (QTreeWidgetItemIterator it(&view, QTreeWidgetItemIterator::Selected); *it; ++it)
        rows << static_cast<lvi*>(*it);
    return rows;
}

qv::row_details details_of(const lvi& row, const root_view& shown, bool current)
{
    qv::row_details details{};
    details.path = row_path(row, shown);
    details.name = row.item_name();
    details.folder = row.is_folder();
    details.size = row.size();
    details.modified = row.modified();
    // The type comes from the name, the same way as the row's picture.
    if (!row.is_folder())
        details.mime_type = mime_type_name(details.name);
    // What the entry is comes from the item, whose engine wrapper answers it for the plug-ins
    // of every release; the marks of the row's icon only draw it.
    const qv::item_state state = row.item().state();
    details.deleted = (state & qv::state_deleted) != 0;
    details.encrypted = (state & qv::state_encrypted) != 0;
    details.link = (state & qv::state_link) != 0;
    details.current = current;
    for (const lvi::extent& range : row.extents())
        details.extents.append({range.space, range.start, range.length});
    details.damage = row.damage();
    return details;
}

} // namespace

lvi* widget_impl::current_row() const
{
    QTreeWidgetItem* current = view_->currentItem();
    return current && current->isSelected() ? static_cast<lvi*>(current) : nullptr;
}

QList<qv::row_details> widget_impl::selected_details()
{
    if (!admitted("selected_details"))
        return {};
    scoped_sink sink(sink_);
    QList<qv::row_details> rows;
    try {
        const QTreeWidgetItem* current = view_->currentItem();
        for (const lvi* row : selected_in_order(*view_))
            rows.append(details_of(*row, root_view_, row == current));
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
    return rows;
}

QString widget_impl::current_path()
{
    // Silent while busy: the host asks whenever the current row changes.
    if (!admitted(nullptr))
        return {};
    const QTreeWidgetItem* current = view_->currentItem();
    if (!current)
        return {};
    scoped_sink sink(sink_);
    try {
        return place_path(static_cast<const lvi&>(*current), root_view_);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
    return {};
}

void widget_impl::copy_paths()
{
    QStringList lines;
    for (const qv::row_details& row : selected_details())
        lines << (row.path.isEmpty() ? row.name : row.path);
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}
