#include "tree_report.h"

#include <QTreeWidget>

namespace {

QString names_down_to(const QTreeWidgetItem* row)
{
    QStringList names;
    for (; row; row = row->parent())
        names.prepend(row->text(0));
    return names.join('\t');
}

// The view's columns: a row that computes its texts (as the explorer's do) stores none, so its own
// columnCount() is 0.
QString columns_of(const QTreeWidgetItem* row, int columns)
{
    QStringList texts;
    for (int column = 0; column < columns; ++column)
        texts << row->text(column);
    return texts.join('\t');
}

} // namespace

QStringList tree_report(const QWidget* explorer_area)
{
    QStringList lines;
    const auto* tree = explorer_area->findChild<const QTreeWidget*>();
    if (!tree)
        return lines;
    for (const QTreeWidgetItem* row : tree->selectedItems())
        lines << "selected\t" + names_down_to(row);
    for (int index = 0; index < tree->topLevelItemCount(); ++index)
        lines << "row\t" + columns_of(tree->topLevelItem(index), tree->columnCount());
    return lines;
}
