/*
 * Follows a path down a tree of items, each level consuming the front of the path and passing the
 * rest to its children.
 */
#include "path_landing.h"

#include <QRegularExpression>

namespace {

// How much of path an item's pattern consumes from its front, or -1.
qsizetype consumed_by(const char* pattern, const QString& path)
{
    const QString text = QString::fromUtf8(pattern ? pattern : "");
    // An empty or null pattern consumes nothing and counts as no match.
    if (!text.startsWith("?RE?"))
        return !text.isEmpty() && path.startsWith(text, Qt::CaseInsensitive) ? text.size() : -1;
    const QRegularExpressionMatch found =
        QRegularExpression(text.mid(4), QRegularExpression::CaseInsensitiveOption).match(path);
    return found.hasMatch() && found.capturedStart() == 0 ? found.capturedLength() : -1;
}

} // namespace

QString landing(qv::enumerator<qv::item>* items, const QString& path)
{
    QString result;
    while (qv::item* item = items ? items->next() : nullptr) {
        // After the first match the loop goes on only to release the remaining items.
        const qsizetype length = result.isEmpty() ? consumed_by(item->path_pattern(), path) : -1;
        if (length >= 0) {
            const QString name = QString::fromUtf8(item->name());
            const QString rest = path.mid(length);
            const QString below = rest.isEmpty() ? QString("") : landing(item->children(), rest);
            // "-" marks a matched item whose children lead nowhere, so that later siblings are not
            // tried; it becomes empty on return.
            result = rest.isEmpty() ? name : below.isEmpty() ? QString("-") : name + '/' + below;
        }
        item->destroy();
    }
    if (items)
        items->destroy();
    return result == "-" ? QString() : result;
}
