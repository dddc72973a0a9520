// The columns of the explorer's tree, by their index in the view: the first three always show,
// the others are optional (qv::optional_columns, in the order of their bits).
#pragma once

#include <qv/widget.h>

enum tree_column : int {
    name_column = 0,
    size_column = 1,
    modified_column = 2,
    accessed_column,
    changed_column,
    created_column,
    mode_column,
    owner_column,
    id_column,
    tree_column_count
};

// The optional column's bit (see qv::optional_columns); 0 for a column that always shows.
constexpr qv::optional_columns optional_bit(int column)
{
    return column >= accessed_column && column < tree_column_count
        ? qv::optional_columns(1) << (column - accessed_column)
        : 0;
}
