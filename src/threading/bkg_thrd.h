// The process-wide background worker: one thread that runs operations one at a time, and the
// serving loop that it shares with threads waiting in bkg_thrd_use::wait(). Private to the
// threading layer; everyone else goes through bkg_thrd_use.
#pragma once

#include "threading/binary_semaphore.h"
#include "threading/bkg_op.h"
#include "threading/ui_wait.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class bkg_thrd {
public:
    // The one worker of the process (see bkg_thrd.cpp for when it is built).
    static bkg_thrd& instance();

    // Counts a handle; the count going from 0 to 1 starts the thread.
    void add_user();
    // Counts a handle only while the worker has users; false if its last user is stopping it.
    bool add_user_if_used();
    // Uncounts a handle; the count going from 1 to 0 stops the thread and waits for its end.
    void remove_user();

    // Takes ownership of op and hands it to the idle serving loop. owner (may be null) names who
    // launched it, for end_ops_of. UI thread only.
    void push(std::unique_ptr<impl::bkg_op> op, const void* owner);
    // Asks the innermost running operation, if any, to stop. UI thread only.
    void cancel_top();
    // Ends every operation that owner launched, and every operation nested inside one of them:
    // from the innermost down, each is cancelled, a wait of its for the UI thread is ended with
    // the default result, and it is waited for until it has been removed. Meanwhile ui_call
    // returns its default result at once. UI thread only, which is blocked until then.
    void end_ops_of(const void* owner);

    // Called by ui_call on the serving thread: the innermost running operation waits for the UI
    // thread until wait ends. False while operations are being ended, when nobody would answer.
    bool begin_ui_wait(std::shared_ptr<impl::ui_wait> wait);
    // The innermost running operation no longer waits.
    void end_ui_wait();
    // Runs operations on the calling thread until a stop request ends this loop.
    void serve();
    // Ends the innermost serving loop once it is idle.
    void request_stop();

    // For tests and diagnostics.
    int user_count() const { return users.load(); }
    bool thread_running() const { return thread.joinable(); }
    // True while the innermost running operation waits for the UI thread.
    bool innermost_waits();
    // True once the innermost running operation has been asked to stop.
    bool innermost_cancelled();

private:
    bkg_thrd();
    ~bkg_thrd();

    // One running operation, with who launched it and its wait for the UI thread, if any.
    struct level {
        std::unique_ptr<impl::bkg_op> op;
        const void* owner;
        std::shared_ptr<impl::ui_wait> waiting; // guarded by ops_lock
    };

    void run();
    void start_thread();
    void stop_thread();
    void end_every_loop();
    bool owns_a_level(const void* owner) const;

    // The top is the operation that runs now, the innermost one when operations nest. Pushed
    // only while the serving loop is idle; the serving thread removes (and deletes) the top.
    std::vector<level> ops;
    // Held while the top is removed, while it is asked to cancel (so that an operation is never
    // deleted during its cancel()) and while a level's wait is recorded or read.
    std::mutex ops_lock;
    // Signalled under ops_lock when the top is removed or starts to wait for the UI thread.
    std::condition_variable ops_changed;
    // While positive, nobody answers a ui_call (guarded by ops_lock).
    int answers_withheld = 0;
    // The serving loop sleeps by taking wake; a push or a stop request gives it.
    binary_semaphore wake{false};
    // The serving loop gives ready when it is idle; whoever pushes or requests a stop takes it.
    binary_semaphore ready{true};
    // Written only between taking ready and giving wake, read only after taking wake: the
    // semaphores order every access.
    bool stop = false;
    // A std::thread rather than a QThread: joining it returns only after the thread has run its
    // thread-local destructors, among them Qt's data of that thread, so that nothing of an ended
    // worker is left for a leak check at exit. Joinable from its start until it is stopped.
    std::thread thread;
    // Set by the worker as its last step, for end_every_loop's polling.
    std::atomic<bool> ended{false};
    // The worker's id once it runs: remove_user must know whether it runs on the worker itself.
    std::atomic<std::thread::id> worker_id{};
    // Live handles. Atomic because handles come and go on the UI thread and on a thread that
    // waits for the UI thread at the same time.
    std::atomic<int> users{0};
};
