#include "qv/widget/source_folder.h"

#include "qv/widget/jump_path.h"
#include "qv/widget/lvi.h"
#include "qv/widget/root_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <optional>
#include <utility>

namespace {

// The local files plug-in's root item, the only top-level row named "/" that takes no part of a
// path.
bool is_local_root(const lvi& row)
{
    return qstrcmp(row.item().name(), "/") == 0 && !row.item().path_pattern();
}

std::optional<std::pair<dev_t, ino_t>> identity(const QString& path)
{
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

} // namespace

QString local_folder_of(const lvi& row, const root_view& shown)
{
    const lvi* at = &row;
    for (; const lvi* above = shown.parent_of(*at); at = above) {
        if (at->entered() || !at->item().is_folder())
            return QString();
    }
    if (!is_local_root(*at))
        return QString();
    return at == &row ? QStringLiteral("/") : jump_path(row, shown);
}

bool is_within_folder(const QString& destination, const QString& folder)
{
    const auto source = identity(folder);
    if (!source)
        return false;
    // The destination's real path and each folder above it, up to the root.
    QString path = QFileInfo(destination).canonicalFilePath();
    while (!path.isEmpty()) {
        if (identity(path) == source)
            return true;
        if (path == QLatin1String("/"))
            break;
        path = QFileInfo(path).path();
    }
    return false;
}
