// The optional columns of the tree: which of them show, and the rows reading what they show only
// once a column is shown or sorted by.
#include "qv/widget/widget_impl.h"

#include "qv/widget/rows/lvi.h"

#include <QHeaderView>

namespace {

void tell_subtree(QTreeWidgetItem& row, qv::optional_columns wanted)
{
    static_cast<lvi&>(row).want_columns(wanted);
    for (int index = 0; index < row.childCount(); ++index)
        tell_subtree(*row.child(index), wanted);
}

} // namespace

void widget_impl::set_shown_columns(qv::optional_columns columns)
{
    if (!admitted("set_shown_columns"))
        return;
    scoped_sink sink(sink_);
    shown_columns_ = columns & qv::all_optional_columns;
    // The rows know what to show before the columns appear and measure them.
    want_columns(shown_columns_ | optional_bit(view_->sortColumn()));
    for (int column = accessed_column; column < tree_column_count; ++column)
        view_->setColumnHidden(column, !(shown_columns_ & optional_bit(column)));
    // Rows sorted by an optional column before they read it are in the order of none.
    if (optional_bit(view_->sortColumn()))
        view_->sortItems(view_->sortColumn(), view_->header()->sortIndicatorOrder());
    view_->refit_columns();
}

qv::optional_columns widget_impl::shown_columns()
{
    return shown_columns_;
}

void widget_impl::sorting_by(int column)
{
    const qv::optional_columns wanted = shown_columns_ | optional_bit(column);
    if (wanted != rows_want_ && admitted(nullptr)) {
        scoped_sink sink(sink_);
        want_columns(wanted);
    }
}

void widget_impl::want_columns(qv::optional_columns wanted)
{
    rows_want_ = wanted;
    try {
        for (int index = 0; index < view_->topLevelItemCount(); ++index)
            tell_subtree(*view_->topLevelItem(index), wanted);
        for (QTreeWidgetItem* row : root_view_.set_aside())
            tell_subtree(*row, wanted);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
}
