#include "threading/bkg_thrd.h"

#include "platform/com.h"

#include <algorithm>
#include <chrono>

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
    // Still running if its last handle ended on the worker thread itself (see remove_user), if a
    // handle was never destroyed, or if an operation still waits for a UI thread that has gone.
    if (thread.joinable())
        end_every_loop();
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
    if (std::this_thread::get_id() == worker_id.load())
        return;
    stop_thread();
}

void bkg_thrd::start_thread()
{
    // Before the first start wake is free: take it, so that the new thread sleeps until the first
    // request. After a stop, or with a thread left idle, it is already taken. A thread left
    // idle serves the new handle.
    wake.try_take();
    if (thread.joinable())
        return;
    ended = false;
    thread = std::thread([this] { run(); });
}

void bkg_thrd::stop_thread()
{
    // Waits for a running operation to end; it is not cancelled.
    request_stop();
    thread.join();
}

// At unload nobody answers a wait any more: the waits are ended from the innermost out, each
// letting its operation run to its end, and then the idle thread is stopped.
void bkg_thrd::end_every_loop()
{
    std::unique_lock<std::mutex> lock(ops_lock);
    ++answers_withheld;
    lock.unlock();
    while (!ended.load()) {
        lock.lock();
        const bool idle = ops.empty();
        const std::shared_ptr<impl::ui_wait> waiting = idle ? nullptr : ops.back().waiting;
        lock.unlock();
        if (waiting && !waiting->released()) {
            waiting->release();
        } else if (idle && ready.try_take()) {
            // The outer loop is idle and asleep on wake.
            stop = true;
            wake.give();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    thread.join();
}

void bkg_thrd::push(std::unique_ptr<impl::bkg_op> op, const void* owner)
{
    ready.take();
    // The loop is idle and touches ops only after it takes wake; every other user of ops runs
    // on this thread or is ordered after the take. The lock keeps the worker's ui waits out.
    try {
        std::lock_guard<std::mutex> lock(ops_lock);
        ops.push_back({std::move(op), owner, nullptr});
    } catch (...) {
        // Nothing was pushed: the loop stays idle for the next request.
        ready.give();
        throw;
    }
    wake.give();
}

void bkg_thrd::cancel_top()
{
    std::lock_guard<std::mutex> lock(ops_lock);
    if (!ops.empty())
        ops.back().op->cancel();
}

bool bkg_thrd::owns_a_level(const void* owner) const
{
    return std::any_of(ops.begin(), ops.end(),
                       [owner](const level& running) { return running.owner == owner; });
}

void bkg_thrd::end_ops_of(const void* owner)
{
    std::unique_lock<std::mutex> lock(ops_lock);
    if (!owner || !owns_a_level(owner))
        return;
    // From here on no new wait is recorded: every wait seen below was recorded before.
    ++answers_withheld;
    while (owns_a_level(owner)) {
        const std::size_t depth = ops.size();
        level& top = ops.back();
        top.op->cancel();
        const std::shared_ptr<impl::ui_wait> waiting = top.waiting;
        if (waiting && !waiting->released()) {
            // The release takes ready, which the waiting loop gives: not under the lock.
            lock.unlock();
            waiting->release();
            lock.lock();
        }
        ops_changed.wait(lock, [&] { return ops.size() < depth; });
    }
    --answers_withheld;
}

bool bkg_thrd::begin_ui_wait(std::shared_ptr<impl::ui_wait> wait)
{
    std::lock_guard<std::mutex> lock(ops_lock);
    if (answers_withheld > 0)
        return false;
    // Nothing to record for a thread that waits outside any operation.
    if (!ops.empty())
        ops.back().waiting = std::move(wait);
    return true;
}

bool bkg_thrd::innermost_waits()
{
    std::lock_guard<std::mutex> lock(ops_lock);
    return !ops.empty() && ops.back().waiting;
}

bool bkg_thrd::innermost_cancelled()
{
    std::lock_guard<std::mutex> lock(ops_lock);
    return !ops.empty() && ops.back().op->cancel_requested();
}

void bkg_thrd::end_ui_wait()
{
    std::lock_guard<std::mutex> lock(ops_lock);
    if (!ops.empty())
        ops.back().waiting.reset();
}

void bkg_thrd::serve()
{
    ready.give();
    wake.take();
    while (!stop) {
        // A plain pointer, not a reference into ops: an operation pushed while this one waits
        // for the UI thread may reallocate the vector.
        impl::bkg_op* top = ops.back().op.get();
        top->run();
        {
            std::lock_guard<std::mutex> lock(ops_lock);
            ops.pop_back();
        }
        ops_changed.notify_all();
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
    worker_id = std::this_thread::get_id();
    const HRESULT com = CoInitialize(nullptr);
    serve();
    if (com >= 0)
        CoUninitialize();
    worker_id = std::thread::id();
    ended = true;
}
