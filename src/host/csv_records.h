// The records of a CSV file as RFC 4180 writes them: fields split at commas, a field in double
// quotes may hold commas, doubled quotes and line breaks, and a record ends at CRLF or LF.
#pragma once

#include <QByteArray>
#include <QList>

using csv_record = QList<QByteArray>;

// The records of text from offset on; false, with the records so far, when a quoted field does
// not end.
bool read_csv_records(const QByteArray& text, qsizetype offset, QList<csv_record>* records);
