// Open: a file exported into a private temporary folder and handed to the desktop's application
// for its type.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "qv/widget/rows/lvi.h"
#include "threading/msgbox_warn.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Kept for the life of the process: the application may still read the file after the
// explorer has gone. Each opened file gets a folder of its own, so that two files of one name
// never meet and no overwrite question comes.
QString new_open_folder()
{
    static QTemporaryDir folders(QDir::tempPath() + QStringLiteral("/quarvel-open-XXXXXX"));
    static unsigned int made = 0;
    if (!folders.isValid())
        throw std::runtime_error("cannot create a temporary folder: "
                                 + folders.errorString().toStdString());
    const QString folder = folders.filePath(QString::number(++made));
    if (!QDir().mkpath(folder))
        throw kind_failure(failure_kind::folder_unmade,
                           "cannot create the folder " + folder.toStdString());
    return folder;
}

} // namespace

bool widget_impl::open_current()
{
    if (!admitted("open_current"))
        return false;
    lvi* row = current_row();
    if (!row || row->is_folder())
        return false;
    open_row(*row);
    return true;
}

void widget_impl::open_row(lvi& row)
{
    scoped_sink sink(sink_);
    try {
        const QString folder = new_open_folder();
        // What an open writes is its own business: only a failure is told.
        launch([this, rows = QList<lvi*>{&row}, folder](cancel_token& cancel) {
            export_items(rows, folder, cancel, export_word::warnings_only);
        });
        opening_file_ = QDir(folder).filePath(row.item_name());
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        msgbox_warn{view_, tr("Open operation failed.")}();
    }
}

// The file named after the item, or else the first block written (an export that was cancelled
// or failed wrote none, and has said so).
void widget_impl::open_exported(const QString& expected)
{
    QString file = expected;
    if (!QFileInfo(file).isFile()) {
        const QDir folder = QFileInfo(expected).dir();
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        if (files.isEmpty())
            return;
        file = folder.filePath(files.first());
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        tell_host(&widget_impl::status_message,
                  tr("No application opens %1").arg(QDir::toNativeSeparators(file)));
}
