#include "qv/widget/export/partial_file.h"

#include "diagnostics/errors.h"
#include "platform/win32_file.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QLatin1String prefix(".quarvel-");
const QLatin1String suffix(".part");
constexpr int random_length = 6;
// Enough tries that only a folder refusing new files, not bad luck, ends them.
constexpr int attempts = 100;

QString random_name()
{
    static const QLatin1String letters(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString name = prefix;
    for (int i = 0; i < random_length; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
    return name + suffix;
}

LPCWSTR wide(const QString& path)
{
    return reinterpret_cast<LPCWSTR>(path.utf16());
}

HANDLE open_alone(const QString& path, DWORD disposition)
{
    return CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// False when the file is still there and cannot be removed; a file that a running export holds
// (or that has gone meanwhile) is not a leftover.
bool remove_if_left_over(const QString& path)
{
    const HANDLE held = open_alone(path, OPEN_EXISTING);
    if (held == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_FILE_NOT_FOUND;
    const bool removed = DeleteFileW(wide(path));
    CloseHandle(held);
    return removed;
}

} // namespace

partial_file create_partial_file(const QString& folder)
{
    for (int i = 0;; ++i) {
        const QString path = folder + QLatin1Char('/') + random_name();
        const HANDLE handle = open_alone(path, CREATE_NEW);
        if (handle != INVALID_HANDLE_VALUE)
            return {path, handle};
        if (GetLastError() != ERROR_FILE_EXISTS || i + 1 == attempts)
            throw error_win32(GetLastError());
    }
}

bool is_partial_file_name(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A\\.quarvel-[A-Za-z0-9]{%1}\\.part\\z")
                                                .arg(random_length));
    return pattern.match(name).hasMatch();
}

QStringList remove_leftover_partial_files(const QString& folder)
{
    const QDir dir(folder);
    QStringList kept;
    const QStringList names =
        dir.entryList({prefix + QLatin1Char('*') + suffix},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (is_partial_file_name(name) && !remove_if_left_over(path))
            kept << path;
    }
    return kept;
}
