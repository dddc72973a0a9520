#include "tree_report.h"

#include <QTreeWidget>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// The characters of Unicode's category Cc.
bool is_control(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool needs_escape(char16_t c)
{
    return c == '\\' || is_control(c);
}

// Appends text to out as escape_field writes it; a text without anything to escape, the usual
// case, in one piece.
void append_escaped(QString& out, const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return needs_escape(c.unicode()); })) {
        out += text;
        return;
    }
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default:
            if (is_control(c.unicode()))
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
}

QString names_down_to(const QTreeWidgetItem* row)
{
    QStringList names;
    for (; row; row = row->parent())
        names.prepend(escape_field(row->text(0)));
    return names.join('\t');
}

// "row" and the view's shown columns: a row that computes its texts (as the explorer's do) stores
// none, so its own columnCount() is 0.
QString row_line(const QTreeWidgetItem* row, const QList<int>& columns)
{
    QVarLengthArray<QString, 8> texts;
    qsizetype length = 3;
    for (const int column : columns) {
        texts.append(row->text(column));
        length += 1 + texts.back().size();
    }
    QString line;
    line.reserve(length);
    line += QLatin1String("row");
    for (const QString& text : texts) {
        line += '\t';
        append_escaped(line, text);
    }
    return line;
}

} // namespace

QString escape_field(const QString& text)
{
    QString escaped;
    append_escaped(escaped, text);
    return escaped;
}

QStringList tree_report(const QWidget* explorer_area)
{
    QStringList lines;
    const auto* tree = explorer_area->findChild<const QTreeWidget*>();
    if (!tree)
        return lines;
    for (const QTreeWidgetItem* row : tree->selectedItems())
        lines << "selected\t" + names_down_to(row);
    QList<int> shown;
    for (int column = 0; column < tree->columnCount(); ++column) {
        if (!tree->isColumnHidden(column))
            shown << column;
    }
    lines.reserve(lines.size() + tree->topLevelItemCount());
    for (int index = 0; index < tree->topLevelItemCount(); ++index)
        lines << row_line(tree->topLevelItem(index), shown);
    return lines;
}
