#include "tree_columns.h"

#include <QHeaderView>
#include <QTreeView>

QByteArray save_columns(const QTreeView& tree)
{
    return tree.header()->saveState();
}

void restore_columns(QTreeView& tree, const QByteArray& state)
{
    QHeaderView* header = tree.header();
    if (state.isEmpty() || !header->restoreState(state))
        return;
    // The header takes the sort indicator without sorting the rows that are already there.
    tree.sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
}
