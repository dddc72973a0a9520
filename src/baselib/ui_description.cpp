/*
 * Splits a UI file in one streaming pass: tokens are copied to form_, except for each connections
 * element, whose content is collected in connections_. The two helpers share the reader and
 * consume up to the matching end tag, so copying resumes right after it.
 */
#include "ui_description.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

bool ui_description::read(const QString& path)
{
    QFile file(path);
    // A failed open leaves the results of an earlier read in place; malformed XML leaves partial
    // ones.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    form_.clear();
    connections_.clear();

    QXmlStreamReader in(&file);
    QXmlStreamWriter out(&form_);
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement() && in.name() == u"connections")
            read_connections(in);
        else if (!in.hasError())
            out.writeCurrentToken(in);
    }
    // The loop also ends on a parse error, so this tells it from a complete document.
    return !in.hasError();
}

void ui_description::read_connections(QXmlStreamReader& in)
{
    while (in.readNextStartElement()) {
        if (in.name() == u"connection")
            read_connection(in);
        else
            in.skipCurrentElement();
    }
}

void ui_description::read_connection(QXmlStreamReader& in)
{
    connection made;
    while (in.readNextStartElement()) {
        const auto name = in.name();
        if (name == u"sender")
            made.sender = in.readElementText();
        else if (name == u"signal")
            made.signal = in.readElementText();
        else if (name == u"receiver")
            made.receiver = in.readElementText();
        else if (name == u"slot")
            made.slot = in.readElementText();
        else
            in.skipCurrentElement(); // e.g. Designer's <hints>
    }
    // A child element that was absent leaves its string empty, and the connection is stored all
    // the same.
    connections_.push_back(made);
}
