// The printed listing of every row below a place (--print-tree --recursive): one line per row,
// tab-separated, for scripts.
#pragma once

#include <qv/widget.h>

#include <QString>

// "entry" and the fields, in this order: the path below the listed place (the rows' names joined
// by "/"), "folder" or "file", the size in bytes, the modified, accessed, changed and created
// times in UTC with nanoseconds ("2010-05-17T10:20:30.000000000Z"), the mode as ls shows it
// ("-rw-r--r--"), the owner's user and group ids, the entry's number in its file system and its
// sequence, the state ("deleted", "encrypted", "link", "damaged", separated by
// commas) and a link's
// target. A field whose value the source does not keep is empty. Every text is escaped with
// escape_field, so that a tab or a line break in a name cannot split the line.
QString listing_line(const qv::row_attributes& row);
