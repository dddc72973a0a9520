/*
 * Helpers that walk the engine's enumerators with every object held in an owned, so early returns
 * release them too, and that build the pattern for an exception trace.
 */
#include "engine_test.h"

QStringList drain_names(qv::enumerator<qv::item>* items)
{
    owned<qv::enumerator<qv::item>> list(items);
    QStringList names;
    while (list) {
        owned<qv::item> item(list->next());
        if (!item)
            break;
        names << QString::fromUtf8(item->name());
    }
    return names;
}

owned<qv::item> child_named(qv::item& parent, const QString& name)
{
    owned<qv::enumerator<qv::item>> children(parent.children());
    while (children) {
        owned<qv::item> child(children->next());
        if (!child)
            break;
        if (QString::fromUtf8(child->name()) == name)
            return child;
    }
    return nullptr;
}

QRegularExpression exception_line(const QString& file, const QString& what, const QString& prefix)
{
    // escape() makes dots and brackets in the arguments match literally, and the three-argument
    // arg() fills all places in one pass.
    return QRegularExpression(QStringLiteral("^%1Exception in %2\\(\\d+\\): %3$")
                                  .arg(QRegularExpression::escape(prefix),
                                       QRegularExpression::escape(file),
                                       QRegularExpression::escape(what)));
}
