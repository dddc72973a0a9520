/*
 * Settles at construction how names are compared: text with a wildcard becomes a regular
 * expression, other text is searched for as it stands.
 */
#include "name_filter.h"

namespace {

QRegularExpression wildcard_expression(const QString& text)
{
    QString pattern;
    for (const QChar c : text) {
        if (c == QLatin1Char('*'))
            pattern += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // The pattern has no anchors, so "a*b" also matches inside "xacby"; the dot option lets
    // wildcards run across a line break in a name.
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

name_filter::name_filter(const QString& text)
    : text_(text),
      wildcards_(text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')))
{
    if (wildcards_)
        expression_ = wildcard_expression(text);
}

bool name_filter::matches(const QString& name) const
{
    if (text_.isEmpty())
        return true;
    // Without wildcards expression_ stays an empty pattern, which would match every name.
    if (wildcards_)
        return expression_.match(name).hasMatch();
    return name.contains(text_, Qt::CaseInsensitive);
}
