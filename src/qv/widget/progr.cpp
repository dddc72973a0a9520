/*
 * Escape and the window's close end in reject(), which is emptied here, so the posted event closes
 * the dialog through the base version.
 */
#include "qv/widget/progr.h"

#include <QCoreApplication>
#include <QEvent>

progr::progr(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
}

void progr::post_close_request()
{
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

bool progr::event(QEvent* e)
{
    if (e->type() == QEvent::User) {
        QDialog::reject();
        return true;
    }
    return QDialog::event(e);
}

void progr::reject() {}
