// A warning box, as a call that a background operation posts to the UI thread.
#pragma once

#include <QString>

class QWidget;

struct msgbox_warn {
    QWidget* parent;
    QString text;

    // Shows text in a modal warning box captioned "Quarvel" with a single, default OK button.
    // parent may be destroyed while the box is up; the box then goes with it.
    void operator()() const;
};
