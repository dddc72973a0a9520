/*
 * Builds the warning box on the heap, since exec_and_delete() deletes it unless the parent has
 * done so first.
 */
#include "threading/msgbox_warn.h"

#include "threading/modal_exec.h"

#include <QMessageBox>
#include <QObject>

void msgbox_warn::operator()() const
{
    auto* box =
        new QMessageBox(QMessageBox::Warning, QObject::tr("Quarvel"), text, QMessageBox::Ok, parent);
    box->setDefaultButton(QMessageBox::Ok);
    exec_and_delete(box);
}
