// Matching a path against the rows, level by level, through the items' path patterns.
#pragma once

#include <QString>

#include <functional>

class lvi;

// The row below parent that path leads to, or null. Each level consumes its item's pattern from
// the front of the path: a plain prefix compared without regard to case, or "?RE?" and a regular
// expression (case-insensitive) whose match must begin at the start. An item without a pattern
// is a transparent level whose children are searched with the same path. No separator is implied
// and there is no backtracking: the first sibling that matches decides. Rows on the way are
// opened with open, which reads their children; a file row on the way is thereby entered, so that
// a path leads on into the archives and disk images it passes. What open throws ends the match.
lvi* match_path(lvi& parent, const QString& path, const std::function<void(lvi&)>& open);

// Whether an item's path_pattern text is a regular expression ("?RE?" and the expression) rather
// than a plain prefix.
bool is_expression_pattern(const QString& pattern);

// How many characters from the front of path the pattern (an item's path_pattern text) consumes
// as match_path reads it; -1 when it does not match there.
qsizetype consumed_by_pattern(const QString& pattern, const QString& path);
