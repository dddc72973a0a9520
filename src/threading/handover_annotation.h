// Qt is not built with ThreadSanitizer, and its event queue synchronises through futexes that
// TSan cannot see: without help it takes every event that one thread posts and another runs for
// a data race. These mark such a hand-over for TSan; in other builds they are empty.
#pragma once

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// Call on the handing thread, before the hand-over.
inline void announce_handover(void* what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(what);
#else
    (void)what;
#endif
}

// Call on the receiving thread, after the hand-over: what the handing thread did before
// announce_handover(what) then happens before what follows here.
inline void accept_handover(void* what)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(what);
#else
    (void)what;
#endif
}
