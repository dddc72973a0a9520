#include "widget_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

qv_create_widget_fn load_create_widget(QString* error)
{
    const QString file = QCoreApplication::applicationDirPath() + '/' + widget_library_name;
    // For a missing file QLibrary reports its last guess at a name; say plainly what is missing.
    if (!QFileInfo::exists(file)) {
        *error = QCoreApplication::translate("main", "The explorer library %1 is missing.").arg(file);
        return nullptr;
    }
    // An absolute name keeps QLibrary from picking up some other copy on the library path.
    // QLibrary never unloads on destruction, so the local object may go.
    QLibrary library(file);
    if (!library.load()) {
        *error = QCoreApplication::translate("main", "Cannot load the explorer library: %1")
                     .arg(library.errorString());
        return nullptr;
    }
    auto create = reinterpret_cast<qv_create_widget_fn>(library.resolve("create_widget"));
    if (!create)
        *error = QCoreApplication::translate("main", "The explorer library %1 has no create_widget.")
                     .arg(file);
    return create;
}
