/*
 * Ties a ui_call's wait to the worker: ending the wait stops the serving loop in which its thread
 * sits.
 */
#include "threading/ui_call.h"

#include "threading/bkg_thrd.h"

void impl::ui_wait::release()
{
    // The carried call's destructor releases again after give(); a second stop request would hit
    // another loop.
    if (released_)
        return;
    released_ = true;
    bkg_thrd::instance().request_stop();
}

bool impl::begin_ui_wait(const std::shared_ptr<ui_wait>& wait)
{
    return bkg_thrd::instance().begin_ui_wait(wait);
}

void impl::end_ui_wait()
{
    bkg_thrd::instance().end_ui_wait();
}
