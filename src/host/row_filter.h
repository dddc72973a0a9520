// The filter above the tree: which rows' names match what the user typed.
#pragma once

#include <QRegularExpression>
#include <QString>

class QTreeWidget;

// A name matches when it contains the text, ignoring case; "*" stands for any run of characters
// and "?" for one character.
class name_filter {
public:
    explicit name_filter(const QString& text);

    bool empty() const { return text_.isEmpty(); }
    bool matches(const QString& name) const;

private:
    QString text_;
    bool wildcards_;
    QRegularExpression expression_; // only with wildcards
};

struct filter_count {
    int matching = 0;
    int total = 0;
};

// Shows the rows of view that match filter and the rows above them, and hides the others; an
// empty filter shows every row. A hidden row is deselected, so that what is done to the
// selection is done to rows the user sees. Counts the rows read so far, top level and below.
filter_count apply_filter(QTreeWidget& view, const name_filter& filter);
