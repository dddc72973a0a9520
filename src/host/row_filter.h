// The filter above the tree: which rows' names match what the user typed.
#pragma once

#include "name_filter.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <array>

class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

struct filter_count {
    int matching = 0;
    int total = 0;
};

// Shows the rows of a tree that match a filter and the rows above them, and hides the others;
// an empty filter shows every row. A hidden row is deselected, so that what is done to the
// selection is done to rows the user sees. Nothing else may hide the tree's rows: which rows are
// hidden is kept here, where it is cheaper to look up than in the view, and forgotten when rows
// leave the tree.
class row_filter {
public:
    explicit row_filter(QTreeWidget& view);
    // The tree may outlive the filter.
    ~row_filter();
    row_filter(const row_filter&) = delete;
    row_filter& operator=(const row_filter&) = delete;

    // Counts the rows read so far, top level and below.
    filter_count apply(const name_filter& filter);
    // Whether rows may be hidden: without, an empty filter has nothing to do.
    bool hides_rows() const { return !hidden_known_ || !hidden_.isEmpty(); }

private:
    struct pass;
    bool filter_children(QTreeWidgetItem& parent, const QModelIndex& index, pass& run);

    QTreeWidget& view_;
    QSet<const QTreeWidgetItem*> hidden_;
    std::array<QMetaObject::Connection, 2> watches_;
    // False: the view's rows are set one by one on the next pass. A new tree hides no rows.
    bool hidden_known_ = true;
};
