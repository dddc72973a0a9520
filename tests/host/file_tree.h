// What a folder holds, entry by entry, read with the system's own calls so that names whose
// bytes are not UTF-8 and symbolic links are seen as they are (a link is never followed).
// Paths are shown relative to the folder, with odd bytes as "\xHH", one entry a line, sorted:
// two trees compare in one QCOMPARE that shows what differs.
#pragma once

#include <qv/name_escape.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

// What is said of one entry after its path: path is where it lies, status its lstat.
using entry_describer = std::function<QString(const QByteArray& path, const struct stat& status)>;

inline QString shown_path(const QByteArray& bytes)
{
    return QString::fromStdString(qv::escaped_name(bytes.toStdString()));
}

// A file's bytes, read through its byte path; a null array when it cannot be read.
inline QByteArray bytes_of(const QByteArray& path)
{
    const int handle = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return QByteArray();
    QByteArray bytes("");
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(handle, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    ::close(handle);
    return got < 0 ? QByteArray() : bytes;
}

inline QString content_of(const QByteArray& bytes)
{
    return QString::number(bytes.size()) + " bytes, sha256 "
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

namespace file_tree_detail {

inline void walk(const QByteArray& root, const QByteArray& relative,
                 const entry_describer& describe, QStringList& entries)
{
    DIR* listing = opendir((relative.isEmpty() ? root : root + '/' + relative).constData());
    if (!listing) {
        entries << shown_path(relative) + ": unreadable folder";
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = relative.isEmpty() ? name : relative + '/' + name;
        struct stat status {};
        if (lstat((root + '/' + path).constData(), &status) != 0) {
            entries << shown_path(path) + ": vanished";
            continue;
        }
        entries << shown_path(path) + describe(root + '/' + path, status);
        if (S_ISDIR(status.st_mode))
            walk(root, path, describe, entries);
    }
    closedir(listing);
}

} // namespace file_tree_detail

// Every entry below root with what describe says of it.
inline QStringList entries_of(const QByteArray& root, const entry_describer& describe)
{
    QStringList entries;
    file_tree_detail::walk(root, QByteArray(), describe, entries);
    entries.sort();
    return entries;
}

// "path/" for a folder, "path -> target" for a symbolic link, "path: size, digest" for a file.
inline QString kind_and_content(const QByteArray& path, const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("/");
    if (S_ISLNK(status.st_mode)) {
        char target[4096];
        const ssize_t length = readlink(path.constData(), target, sizeof target);
        return " -> " + shown_path(QByteArray(target, length < 0 ? 0 : int(length)));
    }
    if (!S_ISREG(status.st_mode))
        return QStringLiteral(": neither file, folder nor link");
    const QByteArray bytes = bytes_of(path);
    return bytes.isNull() ? QStringLiteral(": unreadable") : ": " + content_of(bytes);
}

inline QStringList tree_of(const QByteArray& root)
{
    return entries_of(root, kind_and_content);
}

inline QStringList tree_of(const QString& root)
{
    return tree_of(root.toUtf8());
}
