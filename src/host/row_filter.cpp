#include "row_filter.h"

#include <QItemSelectionModel>
#include <QTreeWidget>

namespace {

QRegularExpression wildcard_expression(const QString& text)
{
    QString pattern;
    for (const QChar c : text) {
        if (c == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
}

// What one pass carries down the tree.
struct filter_pass {
    QTreeWidget& view;
    const name_filter& filter;
    filter_count count = {};
    QItemSelection hidden_selected = {};
};

// The rows below parent (the invisible root for the top level), walked by their row numbers
// and model indexes: an item's own index, or its isSelected(), would search its parent's
// children for it, once per row. Returns whether any of them is shown.
bool filter_children(QTreeWidgetItem& parent, const QModelIndex& index, filter_pass& pass)
{
    QTreeWidget& view = pass.view;
    const QItemSelectionModel& selection = *view.selectionModel();
    bool any = false;
    const int rows = parent.childCount();
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem& row = *parent.child(i);
        const QModelIndex at = view.model()->index(i, 0, index);
        const bool matches = pass.filter.matches(row.text(0));
        ++pass.count.total;
        pass.count.matching += matches ? 1 : 0;
        const bool below = row.childCount() > 0 && filter_children(row, at, pass);
        const bool shown = matches || below;
        any = any || shown;
        if (view.isRowHidden(i, index) == shown)
            view.setRowHidden(i, index, !shown);
        if (!shown && selection.isSelected(at))
            pass.hidden_selected.select(at, at);
    }
    return any;
}

} // namespace

name_filter::name_filter(const QString& text)
    : text_(text),
      wildcards_(text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')))
{
    if (wildcards_)
        expression_ = wildcard_expression(text);
}

bool name_filter::matches(const QString& name) const
{
    if (text_.isEmpty())
        return true;
    if (wildcards_)
        return expression_.match(name).hasMatch();
    return name.contains(text_, Qt::CaseInsensitive);
}

filter_count apply_filter(QTreeWidget& view, const name_filter& filter)
{
    filter_pass pass{view, filter};
    filter_children(*view.invisibleRootItem(), QModelIndex(), pass);
    if (!pass.hidden_selected.isEmpty())
        view.selectionModel()->select(pass.hidden_selected,
                                      QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return pass.count;
}
