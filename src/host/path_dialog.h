// "Go to path...": asks for a path and whether to enter its row.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

class path_dialog : public QDialog {
    Q_OBJECT

public:
    // Starts with path and enter filled in.
    path_dialog(const QString& path, bool enter, QWidget* parent);

    QString path() const;
    bool enter() const;

private:
    QLineEdit* path_;
    QCheckBox* enter_;
};
