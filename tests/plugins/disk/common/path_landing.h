// Where a path leads among a disk image's items, by the explorer's rule for their path patterns:
// for the suites that check the patterns without an explorer.
#pragma once

#include <qv/item.h>

#include <QString>

// The names of the items that path leads to, joined by "/"; "" for nowhere. At each level the
// first item whose pattern consumes the front of the rest is taken (a "?RE?" expression matched
// without regard to case, at the start; or a plain prefix), as the explorer takes the first row.
// items is released.
QString landing(qv::enumerator<qv::item>* items, const QString& path);
