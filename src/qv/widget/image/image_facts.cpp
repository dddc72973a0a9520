/*
 * Reads an image's text into name and value pairs, one to a line, and finds a value by its name.
 * Values are unescaped only after lines and names are split off, so an escaped tab or newline
 * stays inside its value.
 */
#include "qv/widget/image/image_facts.h"

namespace {

QString unescaped(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash that ends the value has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar escaped = value.at(++i);
        if (escaped == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else if (escaped == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else
            text += escaped;
    }
    return text;
}

} // namespace

QList<qv::image_fact> read_image_facts(const char* text)
{
    QList<qv::image_fact> facts;
    if (!text)
        return facts;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // A line that starts with a tab has an empty name and is dropped too.
        if (tab > 0)
            facts.append({line.left(tab), unescaped(line.mid(tab + 1))});
    }
    return facts;
}

QString fact_value(const QList<qv::image_fact>& facts, const QString& name)
{
    // The first of several facts with one name wins.
    for (const qv::image_fact& fact : facts) {
        if (fact.name == name)
            return fact.value;
    }
    return {};
}
