// The texts of the details pane for one row, made from what the explorer says about it.
#pragma once

#include <qv/widget.h>

#include <QString>

namespace details_text {

// "12,345 bytes" in the user's locale; empty for a row without a size.
QString size(unsigned long long bytes);
// The local time with its zone and offset, "2010-07-01 14:00:00 CEST (UTC+02:00)", with the
// milliseconds where there are any; empty for none.
QString time(const QDateTime& utc);
// As time(), with every digit of the nanoseconds where there are any:
// "2010-07-01 14:00:00.123456789 CEST (UTC+02:00)".
QString time(const qv::instant& at);
// "-rw-r--r-- (0644)"; empty when the mode is not known.
QString mode(const qv::row_attributes& row);
// "user 1000, group 100"; empty when not known.
QString owner(const qv::row_attributes& row);
// "12" or, where the file system counts reuses, "12, sequence 3"; empty when not known.
QString identifier(const qv::row_attributes& row);
// The type's description in the user's language and its name, "Zip archive
// (application/zip)"; "Folder" for a folder.
QString kind(const qv::row_details& row);
// "Deleted", "Encrypted", "Link", as many as apply, separated by commas; empty for none.
QString marks(const qv::row_details& row);
// One line per extent: "space 2: offset 1,048,576 (0x100000), 4,096 bytes"; the first
// max_lines, then how many more there are.
QString extents(const QList<qv::storage_extent>& extents, int max_lines);

// What a disk image says of itself, one "Label: value" line a fact: the facts that people look
// for first (stored hashes, case, examiner, acquisition) by their usual words, the others by
// their names.
QString image_facts(const QList<qv::image_fact>& facts);

} // namespace details_text
