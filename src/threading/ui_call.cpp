#include "threading/ui_call.h"

impl::release_waiting_thread::~release_waiting_thread()
{
    bkg_thrd_use().release();
}
