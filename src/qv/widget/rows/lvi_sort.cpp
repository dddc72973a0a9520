// New child rows put in the order of their names before they join their siblings.
#include "qv/widget/rows/lvi.h"

#include <QCollator>

#include <algorithm>
#include <vector>

// The order is that of operator< by name: folders first, then the names in the default locale's
// collation; ties keep their order, and descending is the reverse of ascending, as in the view's
// own sort.
void lvi::sort_by_name(QList<QTreeWidgetItem*>& rows, Qt::SortOrder order)
{
    const auto prefixed = [](const QTreeWidgetItem* row) {
        return static_cast<const lvi*>(row)->prefix_length_ > 0;
    };
    if (std::all_of(rows.cbegin(), rows.cend(), prefixed))
        sort_by_position(rows, order);
    else
        sort_by_collation(rows, order);
}

// Names that all begin with their ordinal prefix, of one width, differ first in the prefix's
// digits, which every collation orders by their value: the rows, in the order of delivery, are
// in the order of their names already, and only the folders need to come first. No key is made:
// for a million rows the keys took more memory than the rows.
void lvi::sort_by_position(QList<QTreeWidgetItem*>& rows, Qt::SortOrder order)
{
    std::stable_partition(rows.begin(), rows.end(), [](const QTreeWidgetItem* row) {
        return static_cast<const lvi*>(row)->folder_;
    });
    if (order == Qt::DescendingOrder)
        std::reverse(rows.begin(), rows.end());
}

// Each row's collation key is made once: a locale-aware comparison of two texts costs about as
// much as making a key, and a sort of n rows makes n log n comparisons.
void lvi::sort_by_collation(QList<QTreeWidgetItem*>& rows, Qt::SortOrder order)
{
    struct keyed_row {
        QCollatorSortKey key;
        lvi* row;
    };
    const QCollator collator; // the default locale's, as QString::localeAwareCompare uses
    std::vector<keyed_row> sorted;
    sorted.reserve(static_cast<std::size_t>(rows.size()));
    for (QTreeWidgetItem* row : rows) {
        auto& child = static_cast<lvi&>(*row);
        sorted.push_back({collator.sortKey(child.name_), &child});
    }
    const auto less = [](const keyed_row& a, const keyed_row& b) {
        if (a.row->folder_ != b.row->folder_)
            return a.row->folder_;
        return a.key.compare(b.key) < 0;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(sorted.begin(), sorted.end(), less);
    else
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&less](const keyed_row& a, const keyed_row& b) { return less(b, a); });
    for (std::size_t i = 0; i < sorted.size(); ++i)
        rows[static_cast<qsizetype>(i)] = sorted[i].row;
}
