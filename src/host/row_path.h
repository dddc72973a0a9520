// The path of a row of the explorer's normal tree, for following the user through it.
#pragma once

#include <QString>

class QTreeWidgetItem;

// The names from the top-level row down to row, joined by "/" and cleaned: "/", "usr", "share"
// gives "/usr/share". The local files plug-in's root row is "/" and each plug-in path pattern
// reads a "/" and a name, so this is the path that jumps to row. Empty for no row and where the
// names do not make an absolute path (another root, or the contents of an entered file, whose
// rows start below the file).
QString row_path(const QTreeWidgetItem* row);
