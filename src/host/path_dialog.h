// "Go to path...": asks for a path and whether to enter its row. The path is returned as typed.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

class path_dialog : public QDialog {
    Q_OBJECT

public:
    // Starts with path and enter filled in; says that a relative path starts at base.
    path_dialog(const QString& path, bool enter, const QString& base, QWidget* parent);

    QString path() const;
    bool enter() const;

private:
    QLineEdit* path_;
    QCheckBox* enter_;
};
