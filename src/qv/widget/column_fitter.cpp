#include "qv/widget/column_fitter.h"

#include "qv/widget/lvi.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeView>

#include <algorithm>

namespace {

// Name never gets narrower than this many average characters, however small the viewport.
constexpr int least_name_chars = 16;

} // namespace

column_fitter::column_fitter(QTreeView& view) : view_(view)
{
    QObject::connect(view_.header(), &QHeaderView::sectionResized, &view_,
                     [this](int column) { note_resize(column); });
}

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
    refit();
}

void column_fitter::recap()
{
    if (!user_widths_)
        apply();
}

void column_fitter::fit(mode how)
{
    if (user_widths_)
        return;
    for (int column = name_column; column <= modified_column; ++column) {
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

// The last section stretches over what is left of the viewport: Modified's own width is what
// its texts need, and the cap leaves exactly that much room right of Name and Size.
void column_fitter::apply()
{
    const QScopedValueRollback<bool> own(fitting_, true);
    view_.setColumnWidth(size_column, wanted_[size_column]);
    view_.setColumnWidth(modified_column, wanted_[modified_column]);
    int name = wanted_[name_column];
    // A hidden view has no width of its own yet; it is capped when it is shown (and resized).
    if (view_.isVisible()) {
        const int room = view_.viewport()->width() - wanted_[size_column]
                         - wanted_[modified_column];
        const int least = view_.fontMetrics().averageCharWidth() * least_name_chars;
        name = std::min(name, std::max(room, least));
    }
    view_.setColumnWidth(name_column, name);
}

void column_fitter::note_resize(int column)
{
    const QHeaderView& header = *view_.header();
    // The stretch of the last section follows the others and the viewport, not the user.
    const bool stretched = header.stretchLastSection()
                           && header.visualIndex(column) == header.count() - 1;
    if (!fitting_ && !stretched)
        user_widths_ = true;
}
