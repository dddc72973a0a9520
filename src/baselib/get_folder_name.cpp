#include "diagnostics/baselib.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QPointer>

namespace {

// Qt's own chooser with options below its folder list; the options go back to their parent
// afterwards, so that the caller reads them and owns them still.
QString chosen_with_options(QWidget* parent, const folder_request& request, QWidget* options)
{
    QFileDialog dialog(parent, request.title, request.result.GetPath(false));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    QPointer<QWidget> owner = options->parentWidget();
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(options, grid->rowCount(), 0, 1, grid->columnCount());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    options->setParent(owner);
    const QStringList chosen = dialog.selectedFiles();
    return accepted && !chosen.isEmpty() ? chosen.first() : QString();
}

} // namespace

int GetFolderName(QWidget* parent, folder_request* request)
{
    if (!request)
        return 0;
    auto* options = parent ? parent->property(folder_chooser_options).value<QWidget*>() : nullptr;
    const QString folder = options
        ? chosen_with_options(parent, *request, options)
        : QFileDialog::getExistingDirectory(parent, request->title, request->result.GetPath(false));
    if (folder.isEmpty())
        return 0;
    // cleanPath drops a final "/" (but keeps "/" itself), so callers see one spelling.
    request->result.SetPath(QDir::cleanPath(QDir(folder).absolutePath()));
    return 1;
}
