/*
 * Reads numbers and positions strictly: both forms of parse_position end in parse_number, which
 * gives a value or nothing, so bad input never turns into a default position.
 */
#include "position.h"

#include <QStringList>

#include <limits>

std::optional<unsigned long long> parse_number(const QString& text, unsigned long long max)
{
    const QString trimmed = text.trimmed();
    const bool hex = trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    // " 0x1F " becomes "1F" and gives 31; "0x" alone leaves no digits and is refused below.
    const QString digits = hex ? trimmed.mid(2) : trimmed;
    // QString's conversions accept a sign and surrounding blanks; a position has neither.
    if (digits.isEmpty() || !digits.front().isLetterOrNumber())
        return std::nullopt;
    bool ok = false;
    const unsigned long long value = digits.toULongLong(&ok, hex ? 16 : 10);
    // ok is false for stray characters and for values beyond 64 bits; max then narrows the range.
    if (!ok || value > max)
        return std::nullopt;
    return value;
}

std::optional<position> parse_position(const QString& space, const QString& offset)
{
    const auto space_number = parse_number(space, std::numeric_limits<unsigned int>::max());
    const auto offset_number = parse_number(offset, std::numeric_limits<unsigned long long>::max());
    if (!space_number || !offset_number)
        return std::nullopt;
    // The cast loses nothing, as the space was limited to the range of unsigned int above.
    return position{static_cast<unsigned int>(*space_number), *offset_number};
}

std::optional<position> parse_position(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    return parse_position(parts[0], parts[1]);
}
