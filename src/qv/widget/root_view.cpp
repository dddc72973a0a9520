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

} // namespace

root_view::~root_view()
{
    clear();
}

void root_view::clear()
{
    qDeleteAll(stash_);
    stash_.clear();
}

void root_view::stash_top_level(QTreeWidget& view)
{
    stash_ += view.invisibleRootItem()->takeChildren();
    saved_root_decoration_ = view.rootIsDecorated();
}

void root_view::show_as_root(QTreeWidget& view, lvi& row)
{
    const QList<QTreeWidgetItem*> children = row.takeChildren();
    shown_row_ = &row;
    stash_top_level(view);
    view.setRootIsDecorated(false);
    view.addTopLevelItems(children);
    sort_top_level(view);
    if (QTreeWidgetItem* first = view.topLevelItem(0))
        view.scrollToItem(first);
}

void root_view::restore_root(QTreeWidget& view)
{
    if (stash_.isEmpty())
        return;
    const QList<QTreeWidgetItem*> shown = view.invisibleRootItem()->takeChildren();
    view.addTopLevelItems(stash_);
    stash_.clear();
    // After a failed jump nothing was shown and the list was empty.
    if (shown_row_)
        shown_row_->addChildren(shown);
    shown_row_ = nullptr;
    view.setRootIsDecorated(saved_root_decoration_);
    sort_top_level(view);
}
