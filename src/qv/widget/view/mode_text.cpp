/*
 * Builds the ls-style text of a mode from a type letter and three permission triples, and
 * separately its octal digits; nothing is kept between calls.
 */
#include "mode_text.h"

#include <qv/item.h>

namespace {

QChar type_letter(unsigned int mode)
{
    // The type field is compared whole, since POSIX type codes share bits: a block device's 060000
    // contains a folder's 040000.
    switch (mode & qv::mode_type_mask) {
    case qv::mode_regular: return QLatin1Char('-');
    case qv::mode_folder: return QLatin1Char('d');
    case qv::mode_link: return QLatin1Char('l');
    case qv::mode_char_device: return QLatin1Char('c');
    case qv::mode_block_device: return QLatin1Char('b');
    case qv::mode_fifo: return QLatin1Char('p');
    case qv::mode_socket: return QLatin1Char('s');
    default: return QLatin1Char('?');
    }
}

// The three letters of one class (owner, group, others); special is its set-id or sticky bit,
// shown in place of the execute letter.
QString triple(unsigned int bits, bool special, QChar special_letter)
{
    QString text;
    text += bits & 4 ? QLatin1Char('r') : QLatin1Char('-');
    text += bits & 2 ? QLatin1Char('w') : QLatin1Char('-');
    const bool execute = bits & 1;
    // Upper case tells that the special bit is set without execute: 04644 begins "-rwS" for a
    // regular file, 04755 "-rws".
    if (special)
        text += execute ? special_letter : special_letter.toUpper();
    else
        text += execute ? QLatin1Char('x') : QLatin1Char('-');
    return text;
}

} // namespace

QString mode_text(unsigned int mode)
{
    return type_letter(mode) + triple(mode >> 6 & 7, mode & 04000, QLatin1Char('s'))
           + triple(mode >> 3 & 7, mode & 02000, QLatin1Char('s'))
           + triple(mode & 7, mode & 01000, QLatin1Char('t'));
}

QString mode_octal(unsigned int mode)
{
    // Three digits is only the minimum width: 5 gives "0005", while 04755 keeps its four digits.
    return QStringLiteral("0%1").arg(mode & qv::mode_permission_mask, 3, 8, QLatin1Char('0'));
}
