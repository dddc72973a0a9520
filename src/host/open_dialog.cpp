#include "open_dialog.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

open_dialog::open_dialog(QWidget* parent, const QString& start)
    : QFileDialog(parent, tr("Open a file or folder"), start)
{
    setObjectName("open_dialog");
    // The platform's own chooser could not be taught to take a folder.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, tr("&Open"));
}

QString open_dialog::chosen() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void open_dialog::accept()
{
    const QFileInfo info(chosen());
    if (info.isDir()) {
        QDialog::accept();
        return;
    }
    // What does not exist is not taken; the file dialog says so.
    if (info.exists())
        QFileDialog::accept();
}

QStringList dropped_local_files(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}
