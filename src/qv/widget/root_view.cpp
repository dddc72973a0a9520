#include "qv/widget/root_view.h"

#include "qv/widget/lvi.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// The list keeps its rows ordered by the current sort column whatever the order of insertion.
void sort_top_level(QTreeWidget& view)
{
    view.sortItems(view.sortColumn(), view.header()->sortIndicatorOrder());
}

QList<QTreeWidgetItem*> children_of(const QTreeWidgetItem& row)
{
    QList<QTreeWidgetItem*> children;
    children.reserve(row.childCount());
    for (int i = 0; i < row.childCount(); ++i)
        children << row.child(i);
    return children;
}

// The open rows among rows and their descendants, parents before children. The view keeps the
// open state, not the row: rows taken out and put back come back closed unless reopened.
QList<QTreeWidgetItem*> open_rows(const QList<QTreeWidgetItem*>& rows)
{
    QList<QTreeWidgetItem*> open;
    for (QTreeWidgetItem* row : rows) {
        if (!row->isExpanded())
            continue;
        open << row;
        open += open_rows(children_of(*row));
    }
    return open;
}

void reopen(const QList<QTreeWidgetItem*>& rows)
{
    for (QTreeWidgetItem* row : rows)
        row->setExpanded(true);
}

} // namespace

root_view::~root_view()
{
    clear();
}

void root_view::clear()
{
    qDeleteAll(stash_);
    stash_.clear();
    stash_open_.clear();
}

void root_view::stash_top_level(QTreeWidget& view)
{
    QTreeWidgetItem* top = view.invisibleRootItem();
    stash_open_ = open_rows(children_of(*top));
    stash_ += top->takeChildren();
    saved_root_decoration_ = view.rootIsDecorated();
}

void root_view::show_as_root(QTreeWidget& view, lvi& row)
{
    const QList<QTreeWidgetItem*> open = open_rows(children_of(row));
    const QList<QTreeWidgetItem*> children = row.takeChildren();
    shown_row_ = &row;
    stash_top_level(view);
    view.setRootIsDecorated(false);
    view.addTopLevelItems(children);
    reopen(open);
    sort_top_level(view);
    if (QTreeWidgetItem* first = view.topLevelItem(0))
        view.scrollToItem(first);
}

void root_view::restore_root(QTreeWidget& view)
{
    if (stash_.isEmpty())
        return;
    QTreeWidgetItem* top = view.invisibleRootItem();
    const QList<QTreeWidgetItem*> shown_open = open_rows(children_of(*top));
    const QList<QTreeWidgetItem*> shown = top->takeChildren();
    view.addTopLevelItems(stash_);
    stash_.clear();
    // After a failed jump nothing was shown and the list was empty.
    if (shown_row_)
        shown_row_->addChildren(shown);
    shown_row_ = nullptr;
    reopen(stash_open_);
    reopen(shown_open);
    stash_open_.clear();
    view.setRootIsDecorated(saved_root_decoration_);
    sort_top_level(view);
}
