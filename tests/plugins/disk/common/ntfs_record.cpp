/*
 * Finds a file's MFT record in an NTFS image by searching for its name, then walks the record's
 * attributes to $STANDARD_INFORMATION and lets a callback change a copy of its content. The image
 * is held in memory and written back whole. filetime and put prepare values for such a callback.
 */
#include "ntfs_record.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

namespace ntfs_record {

namespace {

constexpr int record_size = 1024;  // what mkntfs makes
constexpr int first_attribute_at = 0x14, attribute_type_at = 0, attribute_length_at = 4;
// These header fields apply to resident attributes, whose content lies in the record itself;
// $STANDARD_INFORMATION is one.
constexpr int content_length_at = 0x10, content_offset_at = 0x14;
constexpr quint32 standard_information = 0x10, end_of_attributes = 0xFFFFFFFF;

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// The offset in image of the MFT record whose file name is name; -1 for none.
qsizetype record_of(const QByteArray& image, const QString& name)
{
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    for (qsizetype at = image.indexOf(utf16); at >= 0; at = image.indexOf(utf16, at + 1)) {
        // Rounds down to the start of a record, so records must lie at multiples of 1024 in the
        // image: a match at 5000 belongs to 4096. The "FILE" signature rules out matches in folder
        // indexes and file data.
        const qsizetype record = at / record_size * record_size;
        if (image.mid(record, 4) == "FILE")
            return record;
    }
    return -1;
}

// The offset in image of the record's $STANDARD_INFORMATION attribute; -1 for none.
qsizetype standard_information_of(const QByteArray& image, qsizetype record)
{
    qsizetype at = record + le16(image, record + first_attribute_at);
    while (at + content_offset_at + 2 <= record + record_size) {
        const quint32 type = le32(image, at + attribute_type_at);
        const quint32 length = le32(image, at + attribute_length_at);
        // A zero length would keep the walk on the same attribute for ever.
        if (type == end_of_attributes || length == 0)
            return -1;
        if (type == standard_information)
            return at;
        at += length;
    }
    return -1;
}

} // namespace

bool edit_standard_information(const QString& path, const QString& name,
                               const std::function<void(QByteArray& content)>& edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray image = file.readAll();
    const qsizetype record = record_of(image, name);
    const qsizetype attribute = record < 0 ? -1 : standard_information_of(image, record);
    if (attribute < 0)
        return false;
    const qsizetype content = attribute + le16(image, attribute + content_offset_at);
    const qsizetype length = le32(image, attribute + content_length_at);
    QByteArray information = image.mid(content, length);
    // edit must keep the content's size: replace would otherwise shift every byte behind it.
    edit(information);
    image.replace(content, length, information);
    return file.seek(0) && file.write(image) == image.size();
}

quint64 filetime(const QString& utc)
{
    const QDateTime seconds = QDateTime::fromString(utc.left(19) + 'Z', Qt::ISODate);
    // Skips the point at position 19 and takes seven digits, which must all be there.
    // "2001-02-03T04:05:06.123456700Z" gives 981173106 seconds since 1970 and 1234567, together
    // 126256467061234567.
    const QString hundreds_of_nanoseconds = utc.mid(20, 7);
    constexpr quint64 seconds_from_1601_to_1970 = 11644473600ull;
    return (quint64(seconds.toSecsSinceEpoch()) + seconds_from_1601_to_1970) * 10000000ull +
           hundreds_of_nanoseconds.toULongLong();
}

// content must already reach at + bytes, and bytes may be 8 at most. Storing 0x4000 in 4 bytes
// writes 00 40 00 00.
void put(QByteArray& content, int at, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        content[at + i] = char(value >> (8 * i) & 0xFF);
}

} // namespace ntfs_record
