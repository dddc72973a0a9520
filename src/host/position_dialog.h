// "Select at position...": asks for a storage space number and an offset in it.
#pragma once

#include "position.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class position_dialog : public QDialog {
    Q_OBJECT

public:
    // Starts with initial filled in.
    position_dialog(const position& initial, QWidget* parent);

    // The position typed; OK is enabled only while both fields hold a number.
    position value() const;

private:
    std::optional<position> typed() const;

    QLineEdit* space_;
    QLineEdit* offset_;
    QPushButton* ok_;
};
