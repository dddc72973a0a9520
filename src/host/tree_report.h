// A plain-text account of what the explorer shows, for scripts and tests (--print-tree).
#pragma once

#include <QStringList>

class QWidget;

// One line per selected row, "selected" followed by the names from the top level down to the
// row, then one line per top-level row, "row" followed by the texts of its shown columns; the fields are
// separated by tabs. Reads the tree list that the explorer placed inside explorer_area; empty
// when there is none. Texts are escaped with escape_field.
QStringList tree_report(const QWidget* explorer_area);

// text with a backslash, a tab, a line end and every other control character written as an
// escape ("\\", "\t", "\n", "\r", "\xHH" with the character's code), so that a field never
// splits a line or a field.
QString escape_field(const QString& text);
