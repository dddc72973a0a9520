/*
 * Records the open, selected and current rows as lists of first-column texts, and finds them again
 * by walking those names down from the top level. The capture walks the tree with a parent before
 * its children, and restoring relies on that order: expanding a parent may be what makes the rows
 * below it exist. Rows are closed first, then opened, and the selection is set last.
 */
#include "tree_state.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

QStringList names_of(const QTreeWidgetItem* row)
{
    QStringList names;
    for (; row; row = row->parent())
        names.prepend(row->text(0));
    return names;
}

// Among children with the same name the first one wins.
QTreeWidgetItem* child_named(QTreeWidgetItem& parent, const QString& name)
{
    for (int i = 0; i < parent.childCount(); ++i) {
        if (parent.child(i)->text(0) == name)
            return parent.child(i);
    }
    return nullptr;
}

// A jump opens rows by itself (a lone folder inside what it entered): those the state has closed
// are closed again.
void close_rows_not_open_in(QTreeWidget& view, const QList<QStringList>& open)
{
    // Collected first, so that no row is collapsed while the iterator is still walking the tree.
    QList<QTreeWidgetItem*> closing;
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        if ((*it)->isExpanded() && !open.contains(names_of(*it)))
            closing << *it;
    }
    for (QTreeWidgetItem* row : std::as_const(closing))
        row->setExpanded(false);
}

} // namespace

tree_state capture_state(const QTreeWidget& view)
{
    tree_state state;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&view)); *it; ++it) {
        if ((*it)->isExpanded())
            state.open << names_of(*it);
    }
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&view),
                                    QTreeWidgetItemIterator::Selected);
         *it; ++it)
        state.selected << names_of(*it);
    // Without a current row this is an empty list, for which row_named later returns null.
    state.current = names_of(view.currentItem());
    return state;
}

QTreeWidgetItem* row_named(const QTreeWidget& view, const QStringList& names)
{
    QTreeWidgetItem* row = view.invisibleRootItem();
    for (const QString& name : names) {
        row = child_named(*row, name);
        if (!row)
            return nullptr;
    }
    // Without names the loop leaves row at the invisible root, which is no row of the list.
    return names.isEmpty() ? nullptr : row;
}

void restore_state(QTreeWidget& view, const tree_state& state)
{
    close_rows_not_open_in(view, state.open);
    for (const QStringList& names : state.open) {
        if (QTreeWidgetItem* row = row_named(view, names))
            row->setExpanded(true);
    }
    view.clearSelection();
    if (QTreeWidgetItem* current = row_named(view, state.current)) {
        // NoUpdate moves only the current row; the selection comes from state.selected alone.
        view.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        view.scrollToItem(current);
    }
    for (const QStringList& names : state.selected) {
        if (QTreeWidgetItem* row = row_named(view, names))
            row->setSelected(true);
    }
}

void select_only(QTreeWidget& view, QTreeWidgetItem& row)
{
    for (QTreeWidgetItem* above = row.parent(); above; above = above->parent())
        above->setExpanded(true);
    view.clearSelection();
    view.setCurrentItem(&row, 0, QItemSelectionModel::NoUpdate);
    row.setSelected(true);
    view.scrollToItem(&row);
}
