/*
 * Makes the temporary root at the first request, then hands out numbered subfolders of it, "1",
 * "2" and so on.
 */
#include "qv/widget/export/drag_staging.h"

#include <QDir>

QString drag_staging::next_folder()
{
    if (!root_) {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                    + QLatin1String("/quarvel-drag-XXXXXX"));
        if (!made->isValid())
            return QString();
        // Kept only once valid, so a failed attempt is repeated at the next call.
        root_ = std::move(made);
    }
    const QString folder = root_->filePath(QString::number(++drags_));
    return QDir().mkdir(folder) ? folder : QString();
}
