#include "qv/widget/export/source_folder.h"

#include "qv/widget/view/row_path.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/view/root_view.h"

#include <qv/name_escape.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cstdlib>

#include <optional>
#include <utility>

namespace {

bool is_at_or_below(const QString& path, const QString& folder)
{
    return path == folder || folder == QLatin1String("/")
        || path.startsWith(folder + QLatin1Char('/'));
}

// A field of the mount table, whose blanks and backslashes are written as octal escapes.
QString unescaped(const QByteArray& field)
{
    QByteArray text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                text += char(code);
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return QFile::decodeName(text);
}

// Where a real path lies in the file system that holds it: the file system's device and the
// path from that file system's own root, the same for every mount of it.
struct file_system_place {
    QByteArray device;
    QString path;
};

std::optional<file_system_place> place_of(const QString& real_path)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<file_system_place> place;
    qsizetype deepest = -1;
    // Fields: id, parent id, device, root within the file system, mount point, ... The deepest
    // mount point on the way wins, and of equal ones the last (mounted over the others).
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QString point = unescaped(fields[4]);
        if (!is_at_or_below(real_path, point) || point.size() < deepest)
            continue;
        deepest = point.size();
        const QString root = unescaped(fields[3]);
        const QString rest = point == QLatin1String("/") ? real_path : real_path.mid(point.size());
        const QString path = root == QLatin1String("/") ? rest : root + rest;
        place = file_system_place{fields[2], path.isEmpty() ? root : path};
    }
    return place;
}

// Whether destination lies in folder through another mount of the file system that holds it.
bool is_within_by_mounts(const QString& real_destination, const QString& real_folder)
{
    const auto destination = place_of(real_destination), folder = place_of(real_folder);
    return destination && folder && destination->device == folder->device
        && is_at_or_below(destination->path, folder->path);
}

std::optional<std::pair<dev_t, ino_t>> identity(const QByteArray& path)
{
    struct stat st;
    if (stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
}

// The real path of the bytes path, links resolved; empty when it is not there.
QByteArray real_path(const QByteArray& path)
{
    char* resolved = realpath(path.constData(), nullptr);
    const QByteArray real = resolved ? QByteArray(resolved) : QByteArray();
    free(resolved);
    return real;
}

} // namespace

QByteArray local_path_of(const lvi& row, const root_view& shown)
{
    if (row.entered())
        return QByteArray();
    const lvi* at = shown.parent_of(row);
    if (!at)
        return QByteArray();
    for (; const lvi* above = shown.parent_of(*at); at = above) {
        if (at->entered() || !at->item().is_folder())
            return QByteArray();
    }
    if (!is_local_root(*at))
        return QByteArray();
    return QByteArray::fromStdString(qv::raw_name(place_path(row, shown).toStdString()));
}

bool is_within_folder(const QString& destination, const QByteArray& folder)
{
    const auto source = identity(folder);
    if (!source)
        return false;
    // The destination's real path and each folder above it, up to the root.
    const QString real_destination = QFileInfo(destination).canonicalFilePath();
    QString path = real_destination;
    while (!path.isEmpty()) {
        if (identity(QFile::encodeName(path)) == source)
            return true;
        if (path == QLatin1String("/"))
            break;
        path = QFileInfo(path).path();
    }
    return !real_destination.isEmpty()
        && is_within_by_mounts(real_destination, QFile::decodeName(real_path(folder)));
}
