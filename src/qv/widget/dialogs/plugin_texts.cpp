/*
 * Translates fixed English texts by recognising their shape. Each public function passes its own
 * table to translated(), which looks for the first entry whose literal and pattern both fit, takes
 * the varying parts out of the text and puts them into the translated sentence. Text that fits no
 * entry comes back unchanged. A plug-in's wording, the entry's literal, its pattern and its source
 * text must therefore change together.
 */
#include "qv/widget/dialogs/plugin_texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace {

// A known text: a literal that every such text contains, the pattern whose groups are the parts
// that vary, and the source text of the translation with those parts as %1, %2, ...
struct known_text {
    // Must occur in every text that the pattern accepts; otherwise translated() skips the entry
    // before trying the pattern.
    QLatin1String needle;
    QRegularExpression pattern;
    // The number of a placeholder is the number of the pattern's group: in "Unallocated %1-%2
    // (%3)", %3 is the size, the third group.
    const char* source;
};

// "1.5 GiB" from the disk plug-in with the decimal sign of the user's language.
QString localized_size(const QString& size)
{
    // Only a number with a decimal point needs work: with a decimal comma "1.5 GiB" becomes "1,5
    // GiB", while "1 MiB" does not match and stays as it is.
    static const QRegularExpression fraction(QStringLiteral("^(\\d+\\.\\d+) (\\S+)$"));
    const QRegularExpressionMatch parts = fraction.match(size);
    if (!parts.hasMatch())
        return size;
    return QLocale().toString(parts.captured(1).toDouble(), 'f', 1) + QLatin1Char(' ')
        + parts.captured(2);
}

const std::vector<known_text>& item_names()
{
    // Built at the first call and kept, so that the patterns are not constructed again for each
    // name.
    static const std::vector<known_text> names{
        {QLatin1String("Unallocated "),
         QRegularExpression(QStringLiteral("^Unallocated (\\d+)-(\\d+) \\((.+)\\)$")),
         QT_TRANSLATE_NOOP("plugin_texts", "Unallocated %1-%2 (%3)")},
        {QLatin1String(" partition ("),
         QRegularExpression(QStringLiteral("^(\\d+) partition \\((.+)\\)$")),
         QT_TRANSLATE_NOOP("plugin_texts", "%1 partition (%2)")},
    };
    return names;
}

const std::vector<known_text>& questions()
{
    // Literals may overlap: "Wrong password. Password for a.zip:" also contains "Password for ".
    // The anchored patterns tell such texts apart, whatever the order of the entries.
    static const std::vector<known_text> texts{
        {QLatin1String("Encrypted archive"), QRegularExpression(QStringLiteral("^Encrypted archive$")),
         QT_TRANSLATE_NOOP("plugin_texts", "Encrypted archive")},
        {QLatin1String("Wrong password. "),
         QRegularExpression(QStringLiteral("^Wrong password\\. Password for (.+):$")),
         QT_TRANSLATE_NOOP("plugin_texts", "Wrong password. Password for %1:")},
        {QLatin1String("Password for "), QRegularExpression(QStringLiteral("^Password for (.+):$")),
         QT_TRANSLATE_NOOP("plugin_texts", "Password for %1:")},
        {QLatin1String(" archive. This format cannot be decrypted here"),
         QRegularExpression(QStringLiteral(
             "^(.+) is an encrypted (.+) archive\\. This format cannot be decrypted here: its "
             "encrypted entries cannot be read\\.$")),
         QT_TRANSLATE_NOOP("plugin_texts",
                           "%1 is an encrypted %2 archive. This format cannot be decrypted here: "
                           "its encrypted entries cannot be read.")},
    };
    return texts;
}

const std::vector<known_text>& damage_texts()
{
    // The varying part is the entry's name in the archive. The greedy group lets a name contain
    // the closing words itself: "a is corrupt is corrupt" yields the name "a is corrupt".
    static const std::vector<known_text> texts{
        {QLatin1String(" ends before its size"),
         QRegularExpression(QStringLiteral("^The archive is damaged: (.+) ends before its size$")),
         QT_TRANSLATE_NOOP("plugin_texts", "The archive is damaged: %1 ends before its size")},
        {QLatin1String(" does not match its checksum"),
         QRegularExpression(
             QStringLiteral("^The archive is damaged: (.+) does not match its checksum$")),
         QT_TRANSLATE_NOOP("plugin_texts", "The archive is damaged: %1 does not match its checksum")},
        {QLatin1String(" is longer than its size"),
         QRegularExpression(QStringLiteral("^The archive is damaged: (.+) is longer than its size$")),
         QT_TRANSLATE_NOOP("plugin_texts", "The archive is damaged: %1 is longer than its size")},
        {QLatin1String(" is corrupt"),
         QRegularExpression(QStringLiteral("^The archive is damaged: (.+) is corrupt$")),
         QT_TRANSLATE_NOOP("plugin_texts", "The archive is damaged: %1 is corrupt")},
    };
    return texts;
}

// In one pass, so that a "%2" in a file name stays as it is.
QString filled(const QString& text, const QStringList& values)
{
    // One case for each number of groups in the tables, from none ("Encrypted archive") to three
    // (an unallocated range). An entry with a fourth group would need a case of its own, as the
    // default passes on just three values.
    switch (values.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(values[0]);
    case 2:
        return text.arg(values[0], values[1]);
    default:
        return text.arg(values[0], values[1], values[2]);
    }
}

// The last group of an item name is a size.
QString translated(const QString& text, const std::vector<known_text>& known, bool sized)
{
    for (const known_text& each : known) {
        if (!text.contains(each.needle))
            continue;
        const QRegularExpressionMatch parts = each.pattern.match(text);
        // A literal can turn up inside a file name, as in "Password for Encrypted archive:", so a
        // failed pattern moves on to the next entry instead of ending the search.
        if (!parts.hasMatch())
            continue;
        // Element 0 is the whole match, so it is dropped: "Unallocated 0-2047 (1 MiB)" leaves "0",
        // "2047" and "1 MiB".
        QStringList values = parts.capturedTexts().mid(1);
        if (sized && !values.isEmpty())
            values.last() = localized_size(values.last());
        return filled(QCoreApplication::translate("plugin_texts", each.source), values);
    }
    return text;
}

} // namespace

QString shown_item_name(const QString& name)
{
    // Sizes are localized here alone; in the other two tables the last group is a file name or a
    // format, which must stay as given.
    return translated(name, item_names(), true);
}

QString shown_question_text(const QString& text)
{
    return translated(text, questions(), false);
}

QString shown_damage_text(const QString& text)
{
    return translated(text, damage_texts(), false);
}
