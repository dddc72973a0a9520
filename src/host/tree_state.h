// What the user made of the rows of a place: which are open and which are selected, so that a
// return to the place shows them so again.
#pragma once

#include <QList>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// Rows are named by the names on the way from the list's top level, so that the state outlives
// the rows themselves (a jump reads them anew).
struct tree_state {
    QList<QStringList> open;     // parents before their children
    QList<QStringList> selected; // in tree order
    QStringList current;
};

tree_state capture_state(const QTreeWidget& view);
// Opens and selects the rows of state that view has (opening reads them) and closes the others,
// selection and current row replaced; rows that are no longer there are skipped.
void restore_state(QTreeWidget& view, const tree_state& state);

// The row of view that names leads to from the top level, or null.
QTreeWidgetItem* row_named(const QTreeWidget& view, const QStringList& names);
// Makes row the only selected row and the current one, with the folders above it open and the
// list scrolled to it.
void select_only(QTreeWidget& view, QTreeWidgetItem& row);
