/*
 * Turns the tree widget found under the given area into tab-separated lines, passing each name and
 * column text through escape_field before joining. The tabs left in a line are therefore
 * separators only. Rows below the top level appear only when they are selected.
 */
#include "tree_report.h"

#include <QTreeWidget>

QString escape_field(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Escaped too, so that a backslash followed by "t" in a name stays distinct from a real
        // tab.
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        default:
            // Control characters lie below 0xA0, so two hexadecimal digits are enough: escape,
            // code 27, becomes "\x1b".
            if (c.category() == QChar::Other_Control)
                escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    return escaped;
}

namespace {

QString names_down_to(const QTreeWidgetItem* row)
{
    QStringList names;
    for (; row; row = row->parent())
        names.prepend(escape_field(row->text(0)));
    return names.join('\t');
}

// The view's columns: a row that computes its texts (as the explorer's do) stores none, so its own
// columnCount() is 0.
QString columns_of(const QTreeWidgetItem* row, int columns)
{
    QStringList texts;
    for (int column = 0; column < columns; ++column)
        texts << escape_field(row->text(column));
    return texts.join('\t');
}

} // namespace

QStringList tree_report(const QWidget* explorer_area)
{
    QStringList lines;
    // The search covers all descendants, not just direct children; explorer_area must not be null.
    const auto* tree = explorer_area->findChild<const QTreeWidget*>();
    if (!tree)
        return lines;
    for (const QTreeWidgetItem* row : tree->selectedItems())
        lines << "selected\t" + names_down_to(row);
    for (int index = 0; index < tree->topLevelItemCount(); ++index)
        lines << "row\t" + columns_of(tree->topLevelItem(index), tree->columnCount());
    return lines;
}
