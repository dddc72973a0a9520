// The storage spaces that rows have data in, each named by what holds it, for the host's choice
// of a position.
#include "qv/widget/widget_impl.h"

#include "qv/widget/rows/extent_index.h"
#include "qv/widget/view/row_path.h"
#include "qv/widget/rows/lvi.h"

namespace {

// The row's path, or its item's name where no path leads to it.
QString place_name(const lvi& row, const root_view& shown)
{
    const QString path = row_path(row, shown);
    return path.isEmpty() ? QString::fromUtf8(row.item().name()) : path;
}

// What holds the data of row: the nearest entered row above it (the disk image that a plug-in
// opened), else the row it lies in. A plug-in numbers a space per container it opens, so every
// row of a space has the same one above it.
QString owner_of(const lvi& row, const root_view& shown)
{
    lvi* parent = shown.parent_of(row);
    for (const lvi* above = parent; above; above = shown.parent_of(*above)) {
        if (above->entered())
            return place_name(*above, shown);
    }
    return place_name(parent ? *parent : row, shown);
}

} // namespace

QList<qv::storage_space> widget_impl::storage_spaces()
{
    if (!admitted("storage_spaces"))
        return {};
    scoped_sink sink(sink_);
    QList<qv::storage_space> spaces;
    try {
        for (const extent_index::space_entry& entry : extents_->spaces())
            spaces.append(qv::storage_space{entry.number, owner_of(*entry.row, root_view_)});
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
    return spaces;
}
