// Remembering the explorer's columns: their widths, the sort column and the order.
#pragma once

#include <QByteArray>

class QTreeView;

// The state of tree's columns, for restore_columns in a later run.
QByteArray save_columns(const QTreeView& tree);

// Gives tree the columns of state and sorts its rows by the restored column and order; a
// state that is empty or from another layout changes nothing.
void restore_columns(QTreeView& tree, const QByteArray& state);
