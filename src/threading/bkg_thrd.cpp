#include "threading/bkg_thrd.h"

#include "threading/handover_annotation.h"

#include "platform/com.h"

bkg_thrd& bkg_thrd::instance()
{
    // Built on first use, so that no other file's static initialisation can meet it unbuilt, and
    // destroyed when the library is unloaded.
    static bkg_thrd worker;
    return worker;
}

namespace {
// Also built when the library is loaded, so that its life spans the library's.
const bkg_thrd& built_at_load = bkg_thrd::instance();
} // namespace

bkg_thrd::bkg_thrd() = default;

bkg_thrd::~bkg_thrd()
{
    // Still running if its last handle ended on the worker thread itself (see remove_user), or if
    // a handle was never destroyed.
    if (isRunning())
        stop_thread();
}

void bkg_thrd::add_user()
{
    if (users.fetch_add(1) == 0)
        start_thread();
}

bool bkg_thrd::add_user_if_used()
{
    int count = users.load();
    while (count > 0) {
        if (users.compare_exchange_weak(count, count + 1))
            return true;
    }
    return false;
}

void bkg_thrd::remove_user()
{
    if (users.fetch_sub(1) != 1)
        return;
    // A thread cannot wait for its own end. If the last handle was one that waited on the worker
    // thread itself, the thread stays idle: the next handle finds it running and uses it, and
    // unloading the library stops it.
    if (QThread::currentThread() == this)
        return;
    stop_thread();
}

void bkg_thrd::start_thread()
{
    // Before the first start wake is free: take it, so that the new thread sleeps until the first
    // request. After a stop, or with a thread left idle, it is already taken.
    wake.try_take();
    start();
}

void bkg_thrd::stop_thread()
{
    // Waits for a running operation to end; it is not cancelled.
    request_stop();
    wait();
    accept_handover(this);
}

void bkg_thrd::push(std::unique_ptr<impl::bkg_op> op)
{
    ready.take();
    // The loop is idle and touches ops only after it takes wake, so no lock is needed here;
    // cancel_top(), the only other user of the lock besides the loop, runs on this thread too.
    ops.push_back(std::move(op));
    wake.give();
}

void bkg_thrd::cancel_top()
{
    std::lock_guard<std::mutex> lock(ops_lock);
    if (!ops.empty())
        ops.back()->cancel();
}

void bkg_thrd::serve()
{
    ready.give();
    wake.take();
    while (!stop) {
        // A plain pointer, not a reference into ops: an operation pushed while this one waits
        // for the UI thread may reallocate the vector.
        impl::bkg_op* top = ops.back().get();
        top->run();
        {
            std::lock_guard<std::mutex> lock(ops_lock);
            ops.pop_back();
        }
        ready.give();
        wake.take();
    }
    stop = false;
}

void bkg_thrd::request_stop()
{
    ready.take();
    stop = true;
    wake.give();
}

void bkg_thrd::run()
{
    // A single-threaded COM apartment for the plug-ins that use COM; the loop runs without one
    // if that fails.
    const HRESULT com = CoInitialize(nullptr);
    serve();
    if (com >= 0)
        CoUninitialize();
    announce_handover(this); // to stop_thread(), which waits for the end of this thread
}
