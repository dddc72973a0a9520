/*
 * Splits CSV text into records in a single pass, with one index that read_csv_records and its
 * helper read_quoted both advance.
 */
#include "csv_records.h"

#include <utility>

namespace {

// The quoted field that begins at text[at] (its opening quote); at is left after its closing
// quote. False when it does not end.
bool read_quoted(const QByteArray& text, qsizetype& at, QByteArray* field)
{
    for (++at; at < text.size(); ++at) {
        if (text[at] != '"') {
            field->append(text[at]);
            continue;
        }
        // A doubled quote stands for one quote: "a""b" in the text gives a"b.
        if (at + 1 < text.size() && text[at + 1] == '"') {
            field->append('"');
            ++at;
            continue;
        }
        ++at;
        return true;
    }
    return false;
}

bool is_record_end(const QByteArray& text, qsizetype at)
{
    // A CR without an LF after it is no record end and stays in the field.
    return text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

} // namespace

bool read_csv_records(const QByteArray& text, qsizetype offset, QList<csv_record>* records)
{
    csv_record record;
    QByteArray field;
    qsizetype at = offset;
    while (at < text.size()) {
        // A quote opens a quoted field only while the field is empty; in a"b it is an ordinary
        // character.
        if (text[at] == '"' && field.isEmpty()) {
            if (!read_quoted(text, at, &field))
                return false;
            continue;
        }
        if (text[at] == ',') {
            record << std::exchange(field, {});
            ++at;
            continue;
        }
        if (is_record_end(text, at)) {
            record << std::exchange(field, {});
            *records << std::exchange(record, {});
            at += text[at] == '\r' ? 2 : 1;
            continue;
        }
        field.append(text[at++]);
    }
    // Keeps a last record without a line end: a, gives two fields, the second empty.
    if (!field.isEmpty() || !record.isEmpty())
        *records << (record << field);
    return true;
}
