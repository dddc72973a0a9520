/*
 * Climbs from the row to its top-level ancestor; joining "/" and "usr" gives "//usr", which
 * cleanPath folds to "/usr".
 */
#include "row_path.h"

#include <QDir>
#include <QStringList>
#include <QTreeWidgetItem>

QString row_path(const QTreeWidgetItem* row)
{
    QStringList names;
    for (; row; row = row->parent())
        names.prepend(row->text(0));
    if (names.isEmpty() || !names.first().startsWith('/'))
        return QString();
    return QDir::cleanPath(names.join('/'));
}
