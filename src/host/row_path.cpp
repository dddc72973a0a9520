#include "row_path.h"

#include <QDir>
#include <QStringList>
#include <QTreeWidgetItem>

namespace {

// The explorer's rows give the name that paths use under Qt::UserRole: the cell may show a
// translation of it.
QString name_in_path(const QTreeWidgetItem* row)
{
    const QVariant name = row->data(0, Qt::UserRole);
    return name.typeId() == QMetaType::QString ? name.toString() : row->text(0);
}

} // namespace

QString row_path(const QTreeWidgetItem* row)
{
    QStringList names;
    for (; row; row = row->parent())
        names.prepend(name_in_path(row));
    if (names.isEmpty() || !names.first().startsWith('/'))
        return QString();
    return QDir::cleanPath(names.join('/'));
}
