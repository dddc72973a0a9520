// The texts of the explorer's tree that widget tests compare: names of rows in their order.
#pragma once

#include <QStringList>
#include <QTreeWidget>

inline QStringList top_level_names(const QTreeWidget& view)
{
    QStringList names;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        names << view.topLevelItem(i)->text(0);
    return names;
}

inline QStringList child_names(const QTreeWidgetItem& row)
{
    QStringList names;
    for (int i = 0; i < row.childCount(); ++i)
        names << row.child(i)->text(0);
    return names;
}

// In the order in which the rows were selected.
inline QStringList selected_names(const QTreeWidget& view)
{
    QStringList names;
    for (const QTreeWidgetItem* row : view.selectedItems())
        names << row->text(0);
    return names;
}
