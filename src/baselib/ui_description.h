// A UI description file split for loading.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QXmlStreamReader;

// The form without its <connections>, and those connections. QUiLoader would make every
// connection inside the form, so one whose receiver is the form's top widget would be made to
// the bare top widget (which lacks the slot) instead of to the loader's receiver: the loader
// gets the form alone, and LoadWidgetFromUIFile makes all connections itself.
class ui_description {
public:
    struct connection {
        QString sender;
        QString signal; // a signature, e.g. "clicked()"
        QString receiver;
        QString slot;
    };

    // Reads the file; false when it cannot be opened or is not well-formed XML.
    bool read(const QString& path);

    const QByteArray& form() const { return form_; }
    const std::vector<connection>& connections() const { return connections_; }

private:
    void read_connections(QXmlStreamReader& in);
    void read_connection(QXmlStreamReader& in);

    QByteArray form_;
    std::vector<connection> connections_;
};
