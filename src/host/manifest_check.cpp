#include "manifest_check.h"

#include "csv_records.h"
#include "digest.h"
#include "print_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// With a count, the text takes the plural form for it (its %n).
QString tr(const char* text, int count = -1)
{
    return QCoreApplication::translate("manifest_check", text, nullptr, count);
}

// Where each column that the check reads is in a record.
struct columns {
    qsizetype path = -1;
    std::array<qsizetype, 3> digests{-1, -1, -1}; // md5, sha1, sha256
};

std::optional<columns> columns_of(const csv_record& header)
{
    columns found;
    found.path = header.indexOf("exported_path");
    found.digests = {header.indexOf("md5"), header.indexOf("sha1"), header.indexOf("sha256")};
    if (found.path < 0 || found.digests[2] < 0)
        return std::nullopt;
    return found;
}

// The manifest's records after its comment lines, the header first; nothing when it cannot be
// read or is no CSV.
std::optional<QList<csv_record>> records_of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    qsizetype start = 0;
    while (start < text.size() && text[start] == '#') {
        const qsizetype end = text.indexOf('\n', start);
        start = end < 0 ? text.size() : end + 1;
    }
    QList<csv_record> records;
    if (!read_csv_records(text, start, &records) || records.isEmpty())
        return std::nullopt;
    return records;
}

// A path for a line of its own: its line breaks shown as "\n".
QString shown(const QByteArray& path)
{
    QByteArray text = path;
    text.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return QString::fromUtf8(text);
}

// The file at path below folder, opened without following a link on the way; -1 with errno.
// A path that is absolute or climbs out of the folder (a manifest is outside input) is refused
// with EXDEV.
int open_below(int folder, const QByteArray& path)
{
    const QByteArrayList parts = path.split('/');
    if (path.isEmpty() || path.startsWith('/') || parts.contains("..")) {
        errno = EXDEV;
        return -1;
    }
    int at = dup(folder);
    for (qsizetype i = 0; at >= 0 && i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const int next = openat(at, parts[i].constData(),
                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? 0 : O_DIRECTORY));
        const int error = errno;
        close(at);
        at = next;
        errno = error;
    }
    return at;
}

// MD5, SHA-1 and SHA-256 of what handle reads, in the manifest's order; nothing when a read
// fails.
std::optional<std::array<std::string, 3>> digests_of(int handle)
{
    std::array<digest, 3> digests{digest{digest::md5}, digest{digest::sha1},
                                  digest{digest::sha256}};
    std::vector<char> buffer(0x1000000);
    for (;;) {
        const ssize_t got = read(handle, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        for (digest& each : digests)
            each.add(buffer.data(), std::size_t(got));
    }
    return std::array<std::string, 3>{digests[0].hex(), digests[1].hex(), digests[2].hex()};
}

// The file's failure in words, or empty when it matches.
QString check_file(int folder, const csv_record& record, const columns& at)
{
    const int handle = open_below(folder, record.value(at.path));
    if (handle < 0) {
        if (errno == EXDEV)
            return tr("refused (it lies outside the manifest's folder)");
        return errno == ENOENT ? tr("missing") : tr("cannot be read (%1)").arg(strerror(errno));
    }
    const auto found = digests_of(handle);
    close(handle);
    if (!found)
        return tr("cannot be read");
    static const char* const names[] = {"MD5", "SHA-1", "SHA-256"};
    for (std::size_t i = 0; i < found->size(); ++i) {
        const QByteArray wanted = record.value(at.digests[i]).toLower();
        const QByteArray computed = QByteArray::fromStdString((*found)[i]);
        if (at.digests[i] >= 0 && !wanted.isEmpty() && wanted != computed)
            return tr("changed (%1 is %2, the manifest has %3)")
                .arg(QLatin1String(names[i]), QString::fromStdString((*found)[i]),
                     QString::fromLatin1(wanted));
    }
    return QString();
}

} // namespace

verify_status verify_manifest(const QString& manifest_path)
{
    const std::optional<QList<csv_record>> records = records_of(manifest_path);
    const std::optional<columns> at = records ? columns_of(records->first()) : std::nullopt;
    const int folder = at ? ::open(QFile::encodeName(QFileInfo(manifest_path).absolutePath()),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                          : -1;
    if (folder < 0) {
        print_line(stderr, QStringLiteral("quarvel: ")
                               + tr("%1 is no manifest that can be read.").arg(manifest_path));
        return verify_unknown;
    }
    int checked = 0, failed = 0;
    for (qsizetype i = 1; i < records->size(); ++i) {
        const csv_record& record = records->at(i);
        if (record.value(at->digests[2]).isEmpty())
            continue; // a folder, a link, or what the export left out
        ++checked;
        if (const QString failure = check_file(folder, record, *at); !failure.isEmpty()) {
            ++failed;
            print_line(stderr, QStringLiteral("quarvel: ") + shown(record.value(at->path))
                                   + QStringLiteral(": ") + failure);
        }
    }
    close(folder);
    if (failed == 0) {
        print_line(stdout, tr("Files checked: %1; all match the manifest.").arg(checked));
        return verify_match;
    }
    print_line(stdout,
               tr("Files checked: %1; %n do(es) not match the manifest.", failed)
                   .arg(checked));
    return verify_mismatch;
}
