/*
 * Reads a bounded prefix of a file, cuts it at the first line end and decodes what remains,
 * overwriting the raw bytes on every path that has read them.
 */
#include "password_file.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

namespace {

// Far more than any password; a larger file is not a password file.
constexpr qint64 largest_file = 64 * 1024;

QString tr(const char* text)
{
    return QCoreApplication::translate("password_file", text);
}

// Filled before it is cleared, since clear() alone would release the buffer with its contents
// intact.
void wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

std::optional<QString> read_password_file(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("The password file %1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // One byte beyond the limit is enough to tell a larger file from one of exactly 65536 bytes.
    QByteArray bytes = file.read(largest_file + 1);
    if (bytes.size() > largest_file) {
        wipe(bytes);
        *error = tr("The password file %1 is too large to hold a password.").arg(path);
        return std::nullopt;
    }
    qsizetype length = bytes.indexOf('\n');
    if (length < 0)
        length = bytes.size();
    // For "abc\r\n" length drops from 4 to 3; a bare "\r\n" gives 0 and ends in the empty-password
    // error.
    if (length > 0 && bytes[length - 1] == '\r')
        --length;
    QString password = QString::fromUtf8(bytes.constData(), length);
    wipe(bytes);
    if (password.isEmpty()) {
        *error = tr("The password file %1 holds no password on its first line.").arg(path);
        return std::nullopt;
    }
    return password;
}

void wipe_password(QString& password)
{
    password.fill(QChar(0));
    password.clear();
}
