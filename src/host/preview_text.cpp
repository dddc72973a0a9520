#include "preview_text.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

// Eight, so that a line fits the pane beside the tree.
constexpr int bytes_per_line = 8;

bool is_utf8(QByteArrayView data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(data);
    return !decoder.hasError();
}

// The bytes that a cut left of a character that begins in the last three bytes: a lead byte
// and its continuation bytes, fewer than the lead asks for.
qsizetype cut_character_length(const QByteArray& data)
{
    for (qsizetype back = 1; back <= 3 && back <= data.size(); ++back) {
        const auto byte = static_cast<unsigned char>(data[data.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const int needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

QString hex_line(const QByteArray& data, qsizetype start)
{
    QString hex, ascii;
    for (qsizetype i = start; i < start + bytes_per_line; ++i) {
        if (i >= data.size()) {
            hex += QLatin1String("   ");
            continue;
        }
        const auto byte = static_cast<unsigned char>(data[i]);
        hex += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0'));
        ascii += byte >= 0x20 && byte < 0x7F ? QLatin1Char(static_cast<char>(byte))
                                             : QLatin1Char('.');
    }
    return QStringLiteral("%1  %2 |%3|").arg(start, 8, 16, QLatin1Char('0')).arg(hex, ascii);
}

} // namespace

bool is_text(const QByteArray& data, bool cut)
{
    if (data.contains('\0'))
        return false;
    const qsizetype kept = data.size() - (cut ? cut_character_length(data) : 0);
    return is_utf8(QByteArrayView(data).first(kept));
}

QString hex_dump(const QByteArray& data)
{
    QStringList lines;
    for (qsizetype start = 0; start < data.size(); start += bytes_per_line)
        lines << hex_line(data, start);
    return lines.join(QLatin1Char('\n'));
}
