/*
 * Maps a numeric id to a folder path below the application's own directory.
 */
#include "diagnostics/baselib.h"

#include <QCoreApplication>
#include <QVariant>

QString GetAppSubDirectory(const QVariant& id)
{
    bool is_number = false;
    const QString base = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    switch (id.toInt(&is_number)) {
    case baselib_dir_icons:
        return base + QStringLiteral("icons/");
    case baselib_dir_ui:
        return base + QStringLiteral("ui/");
    case baselib_dir_translations:
        return base + QStringLiteral("translations/");
    // toInt gives 0 for what it cannot convert, and no id is 0, so such values end here.
    default:
        return QString();
    }
}
