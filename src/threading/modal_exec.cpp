/*
 * Runs a dialog's event loop and uses a QPointer, which empties when the dialog is destroyed, to
 * delete it at most once.
 */
#include "threading/modal_exec.h"

#include <QDialog>
#include <QPointer>

int exec_and_delete(QDialog* dialog)
{
    const QPointer<QDialog> alive(dialog);
    const int result = dialog->exec();
    if (!alive)
        return QDialog::Rejected;
    delete dialog;
    return result;
}
