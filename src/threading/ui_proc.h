// A call carried to the UI thread as a Qt event.
#pragma once

#include <QEvent>

namespace impl {

// The event of one carried call; the UI thread's receiver runs it when the event is delivered.
class ui_proc : public QEvent {
public:
    ui_proc() : QEvent(QEvent::User) {}
    // Runs on the UI thread.
    virtual void run() = 0;
};

} // namespace impl

// Queues e for the UI thread and returns at once; callable from any thread. Qt's event queue owns
// e from here on and deletes it, with everything the call carries, on the UI thread after it has
// run. Calls run in the order in which they were posted.
void post(impl::ui_proc* e);

// True on the thread that runs the posted calls (the UI thread).
bool on_ui_thread();
