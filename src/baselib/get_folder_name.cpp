#include "diagnostics/baselib.h"

#include <QDir>
#include <QFileDialog>

int GetFolderName(QWidget* parent, folder_request* request)
{
    if (!request)
        return 0;
    const QString folder = QFileDialog::getExistingDirectory(parent, request->title,
                                                              request->result.GetPath(false));
    if (folder.isEmpty())
        return 0;
    // cleanPath drops a final "/" (but keeps "/" itself), so callers see one spelling.
    request->result.SetPath(QDir::cleanPath(QDir(folder).absolutePath()));
    return 1;
}
