#include "open_dialog.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// The kinds that the plug-ins open, by the names their files usually carry (matched without
// regard to case). Everything stays shown at first: a file named otherwise may still open.
QStringList kinds()
{
    return {
        open_dialog::tr("Archives (*.zip *.jar *.apk *.7z *.rar *.tar *.tgz *.tbz *.tbz2 *.txz "
                        "*.tzst *.gz *.bz2 *.xz *.lz *.lz4 *.lzma *.zst *.Z *.cpio *.ar *.deb "
                        "*.rpm *.iso *.xar *.pkg *.cab *.lha *.lzh *.warc *.mtree)"),
        open_dialog::tr("Disk images (*.E01 *.Ex01 *.L01 *.raw *.dd *.img *.bin *.000 *.001 "
                        "*.vmdk *.vhd *.vhdx *.qcow *.qcow2 *.luks *.iso *.dmg)"),
        open_dialog::tr("All files (*)"),
    };
}

} // namespace

open_dialog::open_dialog(QWidget* parent, const QString& start)
    : QFileDialog(parent, tr("Open a file or folder"), start)
{
    setObjectName("open_dialog");
    // The platform's own chooser could not be taught to take a folder.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, tr("&Open"));
    // The kinds by their names alone: their long lists of patterns would run off the screen.
    setOption(QFileDialog::HideNameFilterDetails);
    // Room for the columns' longer German words ("Verzeichnis" in Type, say).
    resize(900, 560);
    const QStringList filters = kinds();
    setNameFilters(filters);
    selectNameFilter(filters.last());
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
