#include "row_filter.h"

#include <QItemSelectionModel>
#include <QTreeWidget>

struct row_filter::pass {
    const name_filter& filter;
    bool any_selected;
    filter_count count = {};
    QItemSelection hidden_selected = {};
};

row_filter::row_filter(QTreeWidget& view) : view_(view)
{
    QAbstractItemModel* model = view.model();
    // Rows hidden before stay hidden in the view, but which of them remain is no longer known.
    const auto forget = [this] {
        if (hidden_.isEmpty())
            return;
        hidden_.clear();
        hidden_known_ = false;
    };
    watches_ = {
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, &view, forget),
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, &view, forget)};
}

row_filter::~row_filter()
{
    for (const QMetaObject::Connection& watch : watches_)
        QObject::disconnect(watch);
}

filter_count row_filter::apply(const name_filter& filter)
{
    pass run{filter, view_.selectionModel()->hasSelection()};
    filter_children(*view_.invisibleRootItem(), QModelIndex(), run);
    hidden_known_ = true;
    if (!run.hidden_selected.isEmpty())
        view_.selectionModel()->select(run.hidden_selected,
                                       QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return run.count;
}

// The rows below parent (the invisible root for the top level), walked by their row numbers
// and model indexes: an item's own index, or its isSelected(), would search its parent's
// children for it, once per row. Returns whether any of them is shown.
bool row_filter::filter_children(QTreeWidgetItem& parent, const QModelIndex& index, pass& run)
{
    bool any = false;
    const int rows = parent.childCount();
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem* row = parent.child(i);
        const QModelIndex at = view_.model()->index(i, 0, index);
        const bool matches = run.filter.matches(row->text(0));
        ++run.count.total;
        run.count.matching += matches ? 1 : 0;
        const bool below = row->childCount() > 0 && filter_children(*row, at, run);
        const bool shown = matches || below;
        any = any || shown;
        if (!hidden_known_ || hidden_.contains(row) == shown) {
            view_.setRowHidden(i, index, !shown);
            if (shown)
                hidden_.remove(row);
            else
                hidden_.insert(row);
        }
        if (!shown && run.any_selected && view_.selectionModel()->isSelected(at))
            run.hidden_selected.select(at, at);
    }
    return any;
}
