#include "qv/widget/view/column_fitter.h"

#include "qv/widget/rows/lvi.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace {

// Name never gets narrower than this many average characters right of the deepest shown row's
// indentation and icon, however small the viewport: a name shown is worth more than a Modified
// in view.
constexpr int least_name_chars = 16;

// How many levels the deepest row in the viewport lies below the top level.
int deepest_shown_level(const QTreeView& view)
{
    int deepest = 0;
    const int height = view.viewport()->height();
    for (QModelIndex row = view.indexAt(QPoint(0, 0)); row.isValid();
         row = view.indexBelow(row)) {
        if (view.visualRect(row).top() >= height)
            break;
        int level = 0;
        for (QModelIndex above = row.parent(); above.isValid(); above = above.parent())
            ++level;
        deepest = std::max(deepest, level);
    }
    return deepest;
}

} // namespace

column_fitter::column_fitter(QTreeView& view) : view_(view) {}

void column_fitter::grow()
{
    fit(mode::grow);
}

void column_fitter::refit()
{
    fit(mode::refit);
}

void column_fitter::reset()
{
    user_widths_ = false;
    applied_.reset();
    refit();
}

void column_fitter::recap()
{
    if (!widths_taken())
        apply();
}

void column_fitter::fit(mode how)
{
    if (widths_taken())
        return;
    for (int column = name_column; column < tree_column_count; ++column) {
        if (view_.isColumnHidden(column))
            continue;
        const int texts = measured(column);
        wanted_[column] = how == mode::grow ? std::max(wanted_[column], texts) : texts;
    }
    apply();
}

int column_fitter::measured(int column) const
{
    // Public in the base class; the tree view's own measure answers.
    const QAbstractItemView& rows = view_;
    return std::max(rows.sizeHintForColumn(column), view_.header()->sectionSizeHint(column));
}

// The last section stretches over what is left of the viewport: its own width is what its
// texts need, and the cap leaves exactly that much room right of Name for Size and Modified. The
// optional columns shown lie beyond them, where the list scrolls: a name squeezed to make room
// for all of them would show nothing.
void column_fitter::apply()
{
    for (int column = size_column; column < tree_column_count; ++column) {
        if (!view_.isColumnHidden(column))
            view_.setColumnWidth(column, wanted_[column]);
    }
    int name = wanted_[name_column];
    // A hidden view has no width of its own yet; it is capped when it is shown (and resized).
    if (view_.isVisible()) {
        const int room = view_.viewport()->width() - wanted_[size_column]
                         - wanted_[modified_column];
        const int indent = view_.indentation() * (deepest_shown_level(view_) + 1);
        const int least = indent + view_.iconSize().width()
            + view_.fontMetrics().averageCharWidth() * least_name_chars;
        name = std::min(name, std::max(room, least));
    }
    view_.setColumnWidth(name_column, name);
    // As the header took them: it may have kept a minimum.
    applied_ = {view_.columnWidth(name_column), view_.columnWidth(size_column)};
}

// Name and Size are the fitter's while they have the widths it gave them. The header announces
// a drag, but not the widths that restoreState() sets; comparing sees both. Modified, the last
// section, stretches with the viewport and tells nothing.
bool column_fitter::widths_taken()
{
    if (!user_widths_ && applied_) {
        user_widths_ = view_.columnWidth(name_column) != applied_->name
                       || view_.columnWidth(size_column) != applied_->size;
    }
    return user_widths_;
}
