#include "qv/widget/rows/row_deletion.h"

#include "qv/widget/rows/lvi.h"

#include <vector>

void delete_rows(const QList<QTreeWidgetItem*>& rows)
{
    // Each sibling has a place of its own among the first rows.size() positions; rows that share a
    // position (top-level rows of several parents, say) go after them.
    std::vector<QTreeWidgetItem*> in_order(static_cast<std::size_t>(rows.size()), nullptr);
    std::vector<QTreeWidgetItem*> others;
    for (QTreeWidgetItem* row : rows) {
        const std::size_t position = static_cast<const lvi*>(row)->position();
        if (position < in_order.size() && !in_order[position])
            in_order[position] = row;
        else
            others.push_back(row);
    }
    for (QTreeWidgetItem* row : in_order)
        delete row;
    for (QTreeWidgetItem* row : others)
        delete row;
}
