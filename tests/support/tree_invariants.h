// What the explorer's tree must hold after every step, checked by the tests as they go: each
// row's ranges are in the extent index once and leave it with the row; the normal top-level rows
// are set aside exactly while the list does not show them; siblings in the list are in the order
// the view sorts by.
#pragma once

#include "qv/widget/rows/extent_index.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/widget_impl.h"

#include <QHeaderView>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

namespace tree_invariants {

using range_key = std::tuple<std::uint32_t, std::uint64_t, std::uint64_t>;

// A row's range as the index enters it: cut at the end of the offsets.
inline range_key key_of(const lvi::extent& range)
{
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - range.start;
    return {range.space, range.start, std::min(range.length, room)};
}

inline bool has_range(const lvi& row, const range_key& key)
{
    return std::any_of(row.extents().begin(), row.extents().end(),
                       [&](const lvi::extent& range) { return key_of(range) == key; });
}

inline QString text_of(const range_key& key)
{
    return QStringLiteral("%1:%2+%3").arg(std::get<0>(key)).arg(std::get<1>(key)).arg(
        std::get<2>(key));
}

inline void collect(QTreeWidgetItem* row, QList<lvi*>& rows)
{
    rows << static_cast<lvi*>(row);
    for (int i = 0; i < row->childCount(); ++i)
        collect(row->child(i), rows);
}

// Every row there is: those in the list and those set aside, with all their descendants.
inline QList<lvi*> all_rows(const widget_impl& explorer)
{
    QList<lvi*> rows;
    const QTreeWidget& view = *explorer.view();
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        collect(view.topLevelItem(i), rows);
    for (QTreeWidgetItem* row : explorer.roots().set_aside())
        collect(row, rows);
    return rows;
}

inline std::set<range_key> ranges_of(const QList<lvi*>& rows)
{
    std::set<range_key> ranges;
    for (const lvi* row : rows) {
        for (const lvi::extent& range : row->extents()) {
            if (std::get<2>(key_of(range)) != 0)
                ranges.insert(key_of(range));
        }
    }
    return ranges;
}

inline void check_extents(const widget_impl& explorer, QStringList& faults)
{
    const QList<lvi*> rows = all_rows(explorer);
    const QSet<const lvi*> live(rows.begin(), rows.end());
    std::set<range_key> entered;
    for (const extent_index::entry& entry : explorer.extents().entries()) {
        const range_key key{entry.space, entry.start, entry.length};
        entered.insert(key);
        if (!live.contains(entry.row))
            faults << "range " + text_of(key) + " names a row that is gone";
        else if (!has_range(*entry.row, key))
            faults << "range " + text_of(key) + " names a row without it";
    }
    for (const range_key& key : ranges_of(rows)) {
        if (!entered.count(key))
            faults << "range " + text_of(key) + " of a row is not in the index";
    }
}

// The list shows the normal top level exactly when nothing is set aside; otherwise it shows the
// children of the shown row (or nothing, after a jump that found no row to show).
inline void check_root_view(const widget_impl& explorer, QStringList& faults)
{
    const root_view& roots = explorer.roots();
    const QTreeWidget& view = *explorer.view();
    const bool normal = roots.set_aside().isEmpty();
    if (normal && roots.shown_row())
        faults << "a row is shown as the top level with nothing set aside";
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        const lvi* above = roots.parent_of(*static_cast<const lvi*>(view.topLevelItem(i)));
        if (normal ? above != nullptr : above == nullptr || above != roots.shown_row())
            faults << view.topLevelItem(i)->text(name_column) + " is at the top of the wrong view";
    }
}

inline bool in_view_order(const QTreeWidget& view, const QTreeWidgetItem& first,
                          const QTreeWidgetItem& second)
{
    return view.header()->sortIndicatorOrder() == Qt::AscendingOrder ? !(second < first)
                                                                      : !(first < second);
}

inline void check_order(const QTreeWidget& view, const QTreeWidgetItem& parent,
                        QStringList& faults)
{
    for (int i = 0; i < parent.childCount(); ++i) {
        if (i > 0 && !in_view_order(view, *parent.child(i - 1), *parent.child(i)))
            faults << parent.child(i)->text(name_column) + " comes after "
                    + parent.child(i - 1)->text(name_column) + " out of order";
        check_order(view, *parent.child(i), faults);
    }
}

} // namespace tree_invariants

// Empty when explorer's tree holds all that it must; otherwise its faults, one a line.
inline QString tree_faults(const widget_impl& explorer)
{
    QStringList faults;
    tree_invariants::check_extents(explorer, faults);
    tree_invariants::check_root_view(explorer, faults);
    tree_invariants::check_order(*explorer.view(), *explorer.view()->invisibleRootItem(), faults);
    return faults.join('\n');
}
