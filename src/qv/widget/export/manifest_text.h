// The pieces of text that a manifest is made of: a field of a CSV file as RFC 4180 quotes it, a
// line of a checksum list as sha256sum and md5sum write it, and an instant with its nanoseconds.
#pragma once

#include <qv/item.h>

#include <QByteArray>

#include <optional>
#include <string>

// field as it is, or in double quotes with each quote doubled where it holds a comma, a quote,
// a line break or a leading or trailing space.
QByteArray csv_field(const QByteArray& field);

// "<digest>  <name>\n"; a name with a backslash, a line feed or a carriage return starts the
// line with a backslash and has them written as "\\", "\n" and "\r", as coreutils does, so
// that `sha256sum -c` reads back the name's bytes.
QByteArray checksum_line(const std::string& digest, const QByteArray& name);

// "2024-02-29T13:45:07.123456789Z", always nine digits of the second's fraction, in UTC; empty
// for none.
QByteArray utc_text(const std::optional<qv::instant>& at);
