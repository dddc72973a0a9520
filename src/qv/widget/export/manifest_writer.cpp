/*
 * Renders an export's rows as a CSV table and a SHA-256 list and puts the two into the target
 * folder under a common stem. write_manifest builds both texts in memory before it creates a file,
 * then tries one stem after another until both names are free. write_new creates each file
 * exclusively, so a file already there is never overwritten, and write_all reports success only
 * after a sync. System errors leave as error_win32 through fail.
 */
#include "qv/widget/export/manifest_writer.h"

#include "diagnostics/errors.h"
#include "platform/win32_error.h"
#include "qv/widget/export/manifest_text.h"

#include <QDateTime>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// csv_row fills these 21 columns by position alone: a column added, moved or dropped here needs
// the same change there.
const char* const manifest_columns =
    "exported_path,source_path,type,size,modified,accessed,changed,created,mode,uid,gid,"
    "identifier,sequence,state,link_target,storage_space,extents,md5,sha1,sha256,left_out";

namespace {

QByteArray type_text(manifest_entry::kind type)
{
    switch (type) {
    case manifest_entry::file:
        return "file";
    case manifest_entry::folder:
        return "folder";
    case manifest_entry::link:
        return "link";
    case manifest_entry::other:
        break;
    }
    // Also reached by a value outside the enum; with no default label, the compiler can warn of a
    // kind that has no case.
    return "other";
}

QByteArray state_text(qv::item_state state)
{
    // The words come in this fixed order, whatever else is set: a deleted link gives "deleted
    // link", and none of the three flags an empty field.
    QByteArrayList words;
    if (state & qv::state_deleted)
        words << "deleted";
    if (state & qv::state_encrypted)
        words << "encrypted";
    if (state & qv::state_link)
        words << "link";
    return words.join(' ');
}

template <class T>
QByteArray number_text(const std::optional<T>& value)
{
    // An unset value gives an empty field, which a reader can tell from a real 0.
    return value ? QByteArray::number(*value) : QByteArray();
}

// The spaces that the extents lie in, each once, and each extent as "space:offset+length".
QByteArrayList extent_fields(const std::vector<manifest_extent>& extents)
{
    QByteArrayList spaces, ranges;
    for (const manifest_extent& extent : extents) {
        const QByteArray space = QByteArray::number(extent.space);
        if (!spaces.contains(space))
            spaces << space;
        ranges << space + ':' + QByteArray::number(extent.offset) + '+'
                + QByteArray::number(extent.length);
    }
    // Two extents in space 0, 512 bytes at 4096 and 100 at 8192, give "0" and "0:4096+512
    // 0:8192+100". Without extents there are still two fields, both empty, so that the columns
    // after them do not shift.
    return {spaces.join(' '), ranges.join(' ')};
}

QByteArray csv_row(const manifest_entry& row)
{
    QByteArrayList fields{row.exported, row.source.toUtf8(), type_text(row.type),
                          number_text(row.size)};
    // The array's order, that of qv::time_kind, is also the order of the four time columns.
    for (const auto& at : row.times)
        fields << utc_text(at);
    // Octal without a prefix: permissions of 420 in decimal are written as "644".
    fields << (row.mode ? QByteArray::number(*row.mode, 8) : QByteArray());
    // Owner and identifier each fill two columns even when unset, which keeps the later fields in
    // place.
    fields << (row.owner ? QByteArray::number(row.owner->first) : QByteArray());
    fields << (row.owner ? QByteArray::number(row.owner->second) : QByteArray());
    fields << (row.identifier ? QByteArray::number(row.identifier->first) : QByteArray());
    fields << (row.identifier ? QByteArray::number(row.identifier->second) : QByteArray());
    fields << state_text(row.state) << row.link_target << extent_fields(row.extents);
    // Stands in for missing digests, so that their three columns are filled with empty text; it
    // has to live as long as the reference below.
    const file_digests none;
    const file_digests& digests = row.digests ? *row.digests : none;
    fields << QByteArray::fromStdString(digests.md5) << QByteArray::fromStdString(digests.sha1)
           << QByteArray::fromStdString(digests.sha256) << row.left_out.toUtf8();
    // Quoting comes last and covers each field, so a comma or line break in a name or link target
    // cannot split the row.
    for (QByteArray& field : fields)
        field = csv_field(field);
    return fields.join(',') + "\r\n";
}

// A comment line keeps to one line: a backslash and a line break in its value are escaped.
QByteArray comment(const QString& name, const QString& value)
{
    QByteArray text = value.toUtf8();
    text.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return "# " + name.toUtf8() + ": " + text + "\r\n";
}

} // namespace

QByteArray manifest_csv(const manifest_header& header, const std::vector<manifest_entry>& rows)
{
    QByteArray text = comment(QStringLiteral("program"), header.program);
    text += comment(QStringLiteral("exported"), QString::fromLatin1(utc_text(header.exported)));
    for (const QString& source : header.sources)
        text += comment(QStringLiteral("source"), source);
    if (!header.destination.isEmpty())
        text += comment(QStringLiteral("destination"), header.destination);
    for (const auto& fact : header.image_facts)
        text += comment(QStringLiteral("image"), fact.first + QLatin1String(" = ") + fact.second);
    text += QByteArray(manifest_columns) + "\r\n";
    for (const manifest_entry& row : rows)
        text += csv_row(row);
    return text;
}

namespace {

QByteArray checksum_text(const std::vector<manifest_entry>& rows)
{
    QByteArray text;
    for (const manifest_entry& row : rows) {
        // Rows without digests get no line, as there is nothing to verify them against; the list
        // may thus be empty, and is written all the same.
        if (row.digests)
            text += checksum_line(row.digests->sha256, row.exported);
    }
    return text;
}

[[noreturn]] void fail(int error, const QString& context)
{
    throw error_win32(win32_error_from_errno(error), context);
}

void write_all(int handle, const QByteArray& text, const QString& path)
{
    for (qsizetype done = 0; done < text.size();) {
        // One call may take only part of the text: if 4096 of 10000 bytes are written, the next
        // call starts at 4096 with 5904 left.
        const ssize_t written = write(handle, text.constData() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno and would repeat forever, so it is reported as a
        // full disk.
        if (written <= 0)
            fail(written < 0 ? errno : ENOSPC, path);
        done += written;
    }
    // Some write errors show only when the data is forced to the disk; without this they would
    // pass as success.
    if (fsync(handle) != 0)
        fail(errno, path);
}

// A new file of that name in folder; false when the name is taken.
bool write_new(const target_folder& folder, const QByteArray& name, const QByteArray& text)
{
    // O_EXCL makes the look and the creation one step, so two exports cannot both take the name,
    // and even a dangling link there counts as taken. Mode 0666 leaves the final permissions to
    // the process's umask.
    const int handle = openat(folder.handle(), name.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle < 0 && errno == EEXIST)
        return false;
    if (handle < 0)
        fail(errno, folder.path_of(name));
    try {
        write_all(handle, text, folder.path_of(name));
    } catch (...) {
        close(handle);
        // A manifest cut short must not stay behind and look complete; the name becomes free again
        // before the error goes on.
        unlinkat(folder.handle(), name.constData(), 0);
        throw;
    }
    close(handle);
    return true;
}

// "quarvel-manifest-20240229T134507Z", with "-2", "-3", ... after it when a manifest of the same
// second is there.
QByteArray stem_of(const qv::instant& at, int number)
{
    const QByteArray stem = "quarvel-manifest-"
        + QDateTime::fromSecsSinceEpoch(at.seconds, Qt::UTC)
              .toString(QStringLiteral("yyyyMMddTHHmmssZ"))
              .toLatin1();
    return number > 1 ? stem + '-' + QByteArray::number(number) : stem;
}

} // namespace

QStringList write_manifest(const target_folder& folder, const manifest_header& header,
                           const std::vector<manifest_entry>& rows)
{
    const QByteArray csv = manifest_csv(header, rows);
    const QByteArray sums = checksum_text(rows);
    // There is no upper bound: the loop ends with a free pair of names or with the error_win32
    // that write_new throws for a failure other than a taken name.
    for (int number = 1;; ++number) {
        const QByteArray stem = stem_of(header.exported, number);
        if (!write_new(folder, stem + ".csv", csv))
            continue;
        if (!write_new(folder, stem + ".sha256", sums)) {
            // The CSV file just written is withdrawn so that both files share one stem: if only
            // the first stem's ".sha256" is taken, both end up with "-2".
            unlinkat(folder.handle(), (stem + ".csv").constData(), 0);
            continue;
        }
        return {QString::fromLatin1(stem + ".csv"), QString::fromLatin1(stem + ".sha256")};
    }
}
