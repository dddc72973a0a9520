#include "qv/widget/view/root_view.h"

#include "qv/widget/rows/lvi.h"
#include "qv/widget/rows/row_deletion.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

// Whether every sibling list of the view is in the order of its sort column. The view keeps its
// rows' children sorted, but not those of rows outside it: filled there, or passed over by a sort.
// Checking costs one comparison per row, sorting again many.
bool in_sort_order(QTreeWidget& view)
{
    const bool ascending = view.header()->sortIndicatorOrder() == Qt::AscendingOrder;
    std::vector<const QTreeWidgetItem*> pending{view.invisibleRootItem()};
    while (!pending.empty()) {
        const QTreeWidgetItem& parent = *pending.back();
        pending.pop_back();
        for (int i = 0; i < parent.childCount(); ++i) {
            const QTreeWidgetItem& row = *parent.child(i);
            if (i > 0) {
                const QTreeWidgetItem& before = *parent.child(i - 1);
                if (ascending ? row < before : before < row)
                    return false;
            }
            pending.push_back(&row);
        }
    }
    return true;
}

bool can_open(const QTreeWidgetItem* row)
{
    return static_cast<const lvi*>(row)->is_expandable() || row->childCount() > 0;
}

void sort_items(QTreeWidget& view)
{
    view.sortItems(view.sortColumn(), view.header()->sortIndicatorOrder());
}

// Calls visit(row) for every row of rows and their descendants, parents first. Iterative: a tree
// may be deep.
template <class F>
void for_each_row(const QList<QTreeWidgetItem*>& rows, F visit)
{
    std::vector<QTreeWidgetItem*> pending(rows.rbegin(), rows.rend());
    while (!pending.empty()) {
        QTreeWidgetItem* row = pending.back();
        pending.pop_back();
        visit(static_cast<lvi&>(*row));
        for (int i = row->childCount() - 1; i >= 0; --i)
            pending.push_back(row->child(i));
    }
}

// rows have just been put into the list: the view shows again what the rows kept. Only the
// rows' own state is read; asking the view (isExpanded) searches the sibling list per row.
void show_kept_state(const QList<QTreeWidgetItem*>& rows)
{
    for_each_row(rows, [](lvi& row) {
        if (row.is_open()) {
            // Shown open, not opened again (its children are read and were measured): the
            // list's expansion hook would lay the whole list out for every such row.
            const QSignalBlocker quiet(row.treeWidget());
            row.setExpanded(true);
        }
        if (row.keeps_selection()) {
            row.keep_selection(false);
            row.setSelected(true);
        }
    });
}

} // namespace

root_view::~root_view()
{
    clear();
}

void root_view::clear()
{
    delete_rows(stash_);
    stash_.clear();
}

void root_view::stash_top_level(QTreeWidget& view)
{
    stash_ += view.invisibleRootItem()->takeChildren();
    saved_root_decoration_ = view.rootIsDecorated();
}

void root_view::show_as_root(QTreeWidget& view, lvi& row)
{
    const bool in_view = row.treeWidget() == &view;
    const QList<QTreeWidgetItem*> children = row.takeChildren();
    shown_row_ = &row;
    stash_top_level(view);
    view.addTopLevelItems(children);
    show_kept_state(children);
    // A flat list of files needs no room for arrows on its left; a folder among the shown rows
    // does, or it could be neither seen as one nor closed again with the mouse.
    view.setRootIsDecorated(std::any_of(children.begin(), children.end(), can_open));
    // Children of a row in the view come in its order already.
    if (!in_view && !in_sort_order(view))
        sort_items(view);
    if (QTreeWidgetItem* first = view.topLevelItem(0))
        view.scrollToItem(first);
}

void root_view::restore_root(QTreeWidget& view)
{
    if (stash_.isEmpty())
        return;
    const QList<QTreeWidgetItem*> shown = view.invisibleRootItem()->takeChildren();
    const QList<QTreeWidgetItem*> stashed = std::move(stash_);
    stash_.clear();
    view.addTopLevelItems(stashed);
    // The shown rows are in the list's order; the rows that were set aside may not be.
    const bool in_order = in_sort_order(view);
    // After a failed jump nothing was shown and the list was empty.
    if (shown_row_)
        shown_row_->addChildren(shown);
    shown_row_ = nullptr;
    // The shown rows are among the stashed rows' descendants again.
    show_kept_state(stashed);
    view.setRootIsDecorated(saved_root_decoration_);
    if (!in_order)
        sort_items(view);
}

void root_view::row_opened(QTreeWidget& view, const QTreeWidgetItem& row)
{
    if (active() && !row.parent())
        view.setRootIsDecorated(true);
}

void root_view::keep_selection(lvi& row)
{
    row.keep_selection(true);
}

void root_view::forget_kept_selection()
{
    for_each_row(stash_, [](lvi& row) { row.keep_selection(false); });
}

lvi* root_view::parent_of(const lvi& row) const
{
    if (QTreeWidgetItem* parent = row.parent())
        return static_cast<lvi*>(parent);
    // Rows set aside are outside the list; only the shown rows are at its top with a row above.
    return row.treeWidget() ? shown_row_ : nullptr;
}
