#include "qv/widget/view/path_matcher.h"

#include "qv/widget/rows/lvi.h"

#include <QRegularExpression>

namespace {

// Plug-ins may hand out endless trees (a folder link to its own ancestor); a path never needs
// this many levels, and the stack must not run out.
constexpr int max_depth = 256;

const QString regex_marker = QStringLiteral("?RE?");

bool is_ascii_word(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
}

// ASCII characters that stand for themselves outside a character class (no extended mode).
bool is_plain_literal(QChar c)
{
    return is_ascii_word(c) || QStringView(u" !\"#%&',-/:;<=>@]`}~").contains(c);
}

// How many characters of expression are an option setting such as "(?-i)" (0 for none). Only
// settings that leave the meaning of literal characters alone count; "x" does not.
qsizetype option_setting_length(QStringView expression)
{
    if (!expression.startsWith(u"(?"))
        return 0;
    for (qsizetype i = 2; i < expression.size(); ++i) {
        if (expression[i] == u')')
            return i + 1;
        if (!QStringView(u"imns-").contains(expression[i]))
            return 0;
    }
    return 0;
}

// How many characters of expression stand for one literal character at its front: 1 for one that
// stands for itself, 2 for a backslash and an ASCII character other than a letter or digit; 0
// when expression begins with anything else.
qsizetype literal_width(QStringView expression)
{
    if (expression.isEmpty())
        return 0;
    if (is_plain_literal(expression[0]))
        return 1;
    const bool escaped = expression[0] == u'\\' && expression.size() > 1
        && expression[1].unicode() < 0x80 && !is_ascii_word(expression[1]);
    return escaped ? 2 : 0;
}

// False when no match of expression can begin at the start of path: the expression's leading
// literal characters (after option settings, up to one that a quantifier makes optional) are
// not the path's first characters in any case. Always true for an expression with an
// alternation, whose branches need not share them. A character beyond ASCII in path may still
// match an ASCII one without regard to case (the Kelvin sign matches "k"), so it ends the check.
// Compiling the expression costs far more than this look.
bool may_match_at_start(QStringView expression, QStringView path)
{
    if (expression.contains(u'|'))
        return true;
    qsizetype i = 0;
    while (const qsizetype skip = option_setting_length(expression.mid(i)))
        i += skip;
    for (qsizetype k = 0;; ++k) {
        const qsizetype width = literal_width(expression.mid(i));
        if (width == 0)
            return true;
        const QChar literal = expression[i + width - 1];
        i += width;
        if (i < expression.size() && QStringView(u"?*{").contains(expression[i]))
            return true;
        if (k == path.size())
            return false;
        if (path[k].unicode() >= 0x80)
            return true;
        if (path[k].toLower() != literal.toLower())
            return false;
    }
}

// How much of path a "?RE?" expression consumes from its front, or -1 when it does not match
// there. Most siblings fail on their leading characters, before anything is compiled.
qsizetype consumed_by_expression(QStringView expression, const QString& path)
{
    if (!may_match_at_start(expression, path))
        return -1;
    const QRegularExpression compiled(expression.toString(),
                                      QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = compiled.match(path);
    return found.hasMatch() && found.capturedStart() == 0 ? found.capturedLength() : -1;
}

} // namespace

bool is_expression_pattern(const QString& pattern)
{
    return pattern.startsWith(regex_marker);
}

qsizetype consumed_by_pattern(const QString& pattern, const QString& path)
{
    if (is_expression_pattern(pattern))
        return consumed_by_expression(QStringView(pattern).mid(regex_marker.size()), path);
    return path.startsWith(pattern, Qt::CaseInsensitive) ? pattern.size() : -1;
}

namespace {

lvi* match_below(lvi& parent, const QString& path, const std::function<void(lvi&)>& open,
                 int depth)
{
    if (depth > max_depth)
        return nullptr;
    for (int i = 0; i < parent.childCount(); ++i) {
        auto& row = static_cast<lvi&>(*parent.child(i));
        const char* raw_pattern = row.item().path_pattern();
        if (!raw_pattern) {
            // A transparent level: its children take the same path; on failure the search
            // goes on with the next sibling.
            if (!row.is_expandable())
                continue;
            open(row);
            if (lvi* found = match_below(row, path, open, depth + 1))
                return found;
            continue;
        }
        const qsizetype length = consumed_by_pattern(QString::fromUtf8(raw_pattern), path);
        if (length < 0)
            continue;
        const QString rest = path.mid(length);
        if (rest.isEmpty())
            return &row;
        // A file on the way whose children are unread is opened too, which enters it as a
        // container as a double-click would: the path goes on inside an archive or disk image.
        if (!row.is_expandable() && !row.children_unread())
            return nullptr;
        open(row);
        return match_below(row, rest, open, depth + 1);
    }
    return nullptr;
}

} // namespace

lvi* match_path(lvi& parent, const QString& path, const std::function<void(lvi&)>& open)
{
    return match_below(parent, path, open, 0);
}
