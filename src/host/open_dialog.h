// File ▸ Open...: one chooser for a file or a folder, and the local files among dropped URLs.
#pragma once

#include <QFileDialog>
#include <QStringList>

class QMimeData;

// A file chooser in which "Open" also takes a folder: a selected folder, or the one shown when
// nothing is selected, is chosen rather than entered (a double-click still enters it).
class open_dialog : public QFileDialog {
    Q_OBJECT

public:
    open_dialog(QWidget* parent, const QString& start);

    // The chosen file or folder; valid once the dialog was accepted.
    QString chosen() const;

public slots:
    void accept() override;
};

// The local files and folders that data holds as file URLs (text/uri-list), in their order;
// other URLs are left out.
QStringList dropped_local_files(const QMimeData& data);
