/*
 * Sends carried calls to the one receiver object, whose thread is by definition the UI thread.
 */
#include "threading/ui_proc.h"

#include "threading/handover_annotation.h"
#include "threading/ui_evt_receiver.h"

#include <QCoreApplication>
#include <QThread>

void post(impl::ui_proc* e)
{
    // Must come before postEvent(), after which the UI thread may already have run and deleted e.
    announce_handover(e);
    QCoreApplication::postEvent(&ui_evt_receiver::instance(), e);
}

bool on_ui_thread()
{
    return QThread::currentThread() == ui_evt_receiver::instance().thread();
}
