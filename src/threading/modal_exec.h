// Running a dialog modally when its parent may go while it is up.
#pragma once

class QDialog;

// Runs dialog (made on the heap) modally and deletes it. Returns what exec() returned, or
// QDialog::Rejected if the dialog was destroyed meanwhile, for instance with a parent that the
// host destroyed from the nested event loop. A dialog on the stack would then be deleted twice.
int exec_and_delete(QDialog* dialog);
