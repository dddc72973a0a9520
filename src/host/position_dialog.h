// "Select at position...": asks for a storage space number and an offset in it.
#pragma once

#include "position.h"

#include <qv/widget.h>

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

class position_dialog : public QDialog {
    Q_OBJECT

public:
    // Starts with initial filled in. The space field offers spaces as "number — owner" and
    // takes a typed number too; it starts on initial's space when that is one of them, else on
    // the first of them, since nothing can be found in a space that holds no rows.
    position_dialog(const position& initial, const QList<qv::storage_space>& spaces,
                    QWidget* parent);

    // The position typed; OK is enabled only while both fields hold a number.
    position value() const;

private:
    void offer_spaces(const QList<qv::storage_space>& spaces, unsigned int initial);
    std::optional<position> typed() const;

    QComboBox* space_;
    QLineEdit* offset_;
    QPushButton* ok_;
};
