#include "threading/msgbox_warn.h"

#include <QMessageBox>
#include <QObject>

void msgbox_warn::operator()() const
{
    QMessageBox::warning(parent, QObject::tr("Quarvel"), text, QMessageBox::Ok, QMessageBox::Ok);
}
