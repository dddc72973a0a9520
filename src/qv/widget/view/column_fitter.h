// The widths of the explorer's columns, fitted to the rows that the tree shows.
#pragma once

#include "qv/widget/rows/tree_column.h"

#include <array>
#include <optional>

class QTreeView;

// Size, Modified and the optional columns shown get the width of their texts. Name grows to fit its longest name, but no
// further than leaves Size and Modified fully in the viewport (longer names are elided); it
// narrows again only when asked to refit, since a column that jumps while the user reads is
// worse than one that is a little too wide. Measuring is bounded: the view looks at a limited
// number of the rows it shows.
//
// A width of Name or Size that the fitter did not set itself is the user's (a drag, a
// double-click on a section edge, or the widths a host restores from an earlier run): the fitter
// then leaves every column alone until reset(). UI thread.
class column_fitter {
public:
    // view owns the fitter (or outlives it).
    explicit column_fitter(QTreeView& view);
    column_fitter(const column_fitter&) = delete;
    column_fitter& operator=(const column_fitter&) = delete;

    // Rows were added or opened: widens the columns to what is shown, within the cap.
    void grow();
    // What is shown has changed as a whole (another place, a closed folder): fits the columns to
    // it, narrower too.
    void refit();
    // Forgets the user's widths, then refits.
    void reset();
    // The viewport has a new width: the cap follows it, with the widths already wanted.
    void recap();

private:
    enum class mode { grow, refit };
    struct widths {
        int name, size;
    };
    void fit(mode how);
    int measured(int column) const;
    void apply();
    // True when someone else has set a width since the fitter last did.
    bool widths_taken();

    QTreeView& view_;
    std::array<int, tree_column_count> wanted_{}; // what each column's texts need, as last fitted
    std::optional<widths> applied_; // what the fitter set last; none before the first fit
    bool user_widths_ = false;
};
