#include "path_cleaning.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString expand_home(const QString& path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

QString clean_path(const QString& typed, const QString& base)
{
    // Not trimmed: a name may begin or end with a blank.
    QString path = typed;
    if (path.isEmpty())
        return QString();
    if (path.startsWith(QLatin1String("file://")))
        path = QUrl(path).toLocalFile();
    path = expand_home(path);
    if (!path.startsWith('/'))
        path = base + '/' + path;
    // QDir::cleanPath works on the text only; it never resolves a link. It keeps a ".." above
    // the root, which the file system reads as the root itself.
    path = QDir::cleanPath(path);
    while (path == QLatin1String("/..") || path.startsWith(QLatin1String("/../")))
        path = path.mid(3).isEmpty() ? QStringLiteral("/") : path.mid(3);
    return path;
}

QString starting_folder()
{
    const QString working = QDir::currentPath();
    const QString shell = QDir::cleanPath(qEnvironmentVariable("PWD"));
    if (shell.startsWith('/') && QFileInfo(shell) == QFileInfo(working))
        return shell;
    return working;
}

std::optional<QString> parent_path(const QString& path)
{
    if (path == QLatin1String("/"))
        return std::nullopt;
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}
