// Whether a name matches what the user typed: the host's filter box and the explorer's Find read
// it alike.
#pragma once

#include <QRegularExpression>
#include <QString>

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
