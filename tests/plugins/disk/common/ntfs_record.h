// Changes to the MFT record of a file in an NTFS image, for what ntfs-3g's tools cannot set
// without mounting: the times and attribute bits of a file's $STANDARD_INFORMATION.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace ntfs_record {

// Offsets in $STANDARD_INFORMATION: the four times (FILETIME, 100 ns since 1601) and the file
// attribute bits.
constexpr int created_at = 0, modified_at = 8, changed_at = 16, accessed_at = 24;
constexpr int attributes_at = 32;
constexpr quint32 attribute_encrypted = 0x4000;

// Lets edit change the $STANDARD_INFORMATION content of the file whose record holds the name
// name, in the NTFS image at path. False when no such record is found or the image cannot be
// written.
bool edit_standard_information(const QString& path, const QString& name,
                               const std::function<void(QByteArray& content)>& edit);

// The FILETIME of an instant in UTC written with nine digits of a second
// ("2001-02-03T04:05:06.123456700Z"), cut to 100 ns.
quint64 filetime(const QString& utc);

// Stores value at offset at of content, little-endian.
void put(QByteArray& content, int at, quint64 value, int bytes = 8);

} // namespace ntfs_record
