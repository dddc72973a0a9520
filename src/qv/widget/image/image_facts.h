// What an image says of itself (qv::image_info::facts), read into name and
// value pairs.
#pragma once

#include <qv/widget.h>

#include <QList>

// The facts of text, their values unescaped; a line without a tab is left out.
QList<qv::image_fact> read_image_facts(const char* text);
// The value of the fact named name; empty for none.
QString fact_value(const QList<qv::image_fact>& facts, const QString& name);
