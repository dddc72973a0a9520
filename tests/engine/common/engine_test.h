// Small helpers shared by the engine suites.
#pragma once

#include <qv/item.h>

#include <QRegularExpression>
#include <QStringList>

#include <memory>

// Owns an object obtained through the engine and destroys it once.
template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

// The names of the items that items yields; releases every item and then items (null: none).
QStringList drain_names(qv::enumerator<qv::item>* items);

// The child of parent named name, owned by the caller; the other children are released. Null
// when parent lists no such child.
owned<qv::item> child_named(qv::item& parent, const QString& name);

// A whole line of exception trace from source file (as "qv/engine/plugins.cpp") with the text
// what, after an optional prefix; any line number.
QRegularExpression exception_line(const QString& file, const QString& what,
                                  const QString& prefix = QString());
