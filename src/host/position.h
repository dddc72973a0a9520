// A position in one of the explorer's storage spaces, as the user types it.
#pragma once

#include <QString>

#include <optional>

struct position {
    unsigned int space = 0;
    unsigned long long offset = 0;
};

// A number in decimal ("4096") or hexadecimal with "0x" ("0x1000"), at most max; nothing for
// any other text. A leading zero does not mean octal.
std::optional<unsigned long long> parse_number(const QString& text, unsigned long long max);

// The position of a space number (32 bits) and an offset (64 bits), each as parse_number reads
// it; nothing when either is not a number in its range.
std::optional<position> parse_position(const QString& space, const QString& offset);

// "SPACE:OFFSET", the two parts as above.
std::optional<position> parse_position(const QString& text);
