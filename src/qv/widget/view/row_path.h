// The path of a row as jump_to_path reads paths, for telling the host where a row is.
#pragma once

#include <QString>

class lvi;
class root_view;

// The local files plug-in's root item, the only top-level row named "/" that takes no part of a
// path.
bool is_local_root(const lvi& row);

// The parts of the rows from below the top level down to row (through shown, also across the
// top of a list that shows a row's children), joined: a plain pattern as it is, and "/" and the
// item's name for a "?RE?" one, the way the plug-ins make their patterns. Levels without a pattern
// add nothing, as in the match. Empty when no path leads to row: a top-level row, a row without a
// pattern, or a level whose pattern would not take exactly its part (a plug-in whose expressions
// read names otherwise). A jump enters the files on its way, so the path of a row inside an
// entered file leads to it through that file. Asks the items for their names and patterns; UI
// thread.
QString row_path(const lvi& row, const root_view& shown);

// The path of a place that row shows, as a host names it: "/" for the local root (the top of the
// tree), else row_path.
QString place_path(const lvi& row, const root_view& shown);
