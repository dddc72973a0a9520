// The worker's life (start, stop, restart, shared by handles) and cancelling.
#include "threading_fixture.h"

#include "diagnostics/errors.h"
#include "threading/bkg_thrd.h"
#include "threading/bkg_thrd_use.h"
#include "threading/ui_call.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace {

bkg_thrd& worker()
{
    return bkg_thrd::instance();
}

// Launches an operation through h that notes the id of the thread it runs on, and waits for its
// end.
bool thread_of_operation(bkg_thrd_use& h, const done_recorder& rec, std::thread::id& id)
{
    const int before = rec.count;
    std::promise<std::thread::id> ran_on;
    h.launch([&ran_on](cancel_token&) { ran_on.set_value(std::this_thread::get_id()); });
    if (!run_events_until([&] { return rec.count == before + 1; }))
        return false;
    id = ran_on.get_future().get();
    return true;
}

// True while the thread tid of this process sleeps in the kernel (state S), as a thread blocked on
// a semaphore does. Reads with plain system calls: an allocation here could meet the other
// thread in the allocator and make it sleep there instead.
bool sleeping(pid_t tid)
{
    char path[64], stat[512];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(tid));
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return false;
    const ssize_t length = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (length <= 0)
        return false;
    stat[length] = '\0';
    // "<tid> (<name>) <state> ...": the name may hold blanks and parentheses.
    const char* name_end = std::strrchr(stat, ')');
    return name_end && name_end[1] == ' ' && name_end[2] == 'S';
}

} // namespace

class tst_bkg_thrd : public QObject {
    Q_OBJECT

private slots:
    void init();
    void first_handle_starts_and_last_stops_the_thread();
    void handles_share_one_thread();
    void last_handle_waits_for_the_running_operation();
    void second_launch_waits_for_the_running_operation();
    void last_handle_ending_on_the_worker_leaves_it_to_the_next();
    void cancel_reaches_the_innermost_operation();
    void a_launch_that_fails_is_not_counted();

private:
    event_log log;
};

void tst_bkg_thrd::init()
{
    QCOMPARE(worker().user_count(), 0);
    QVERIFY(!worker().thread_running());
    log.take();
}

void tst_bkg_thrd::first_handle_starts_and_last_stops_the_thread()
{
    done_recorder rec(log, "op");
    for (int round = 0; round < 3; ++round) {
        auto h = std::make_unique<bkg_thrd_use>(&rec);
        QVERIFY(worker().thread_running());
        std::thread::id id;
        QVERIFY(thread_of_operation(*h, rec, id));
        QVERIFY(id != std::this_thread::get_id());
        h.reset();
        QVERIFY(!worker().thread_running());
        QCOMPARE(worker().user_count(), 0);
    }
    QCOMPARE(rec.count, 3);
}

void tst_bkg_thrd::handles_share_one_thread()
{
    done_recorder rec1(log, "first"), rec2(log, "second");
    auto h1 = std::make_unique<bkg_thrd_use>(&rec1);
    auto h2 = std::make_unique<bkg_thrd_use>(&rec2);
    std::thread::id id1, id2, id_after;
    QVERIFY(thread_of_operation(*h1, rec1, id1));
    QVERIFY(thread_of_operation(*h2, rec2, id2));
    QCOMPARE(id1, id2);

    h1.reset();
    QVERIFY(worker().thread_running());
    QVERIFY(thread_of_operation(*h2, rec2, id_after));
    QCOMPARE(id_after, id1);
    QCOMPARE(log.take(), (QStringList{"first done", "second done", "second done"}));

    h2.reset();
    QVERIFY(!worker().thread_running());
}

// The UI thread, blocked in the destructor, cannot answer a ui_call of the running operation:
// the call returns its default at once instead of waiting forever, and the operation ends.
// Nobody hears of its end: the handle that launched it has gone.
void tst_bkg_thrd::last_handle_waits_for_the_running_operation()
{
    done_recorder rec(log, "op");
    auto h = std::make_unique<bkg_thrd_use>(&rec);
    std::atomic<bool> saw_destructor{false}, call_ran{false}, finished{false};
    std::atomic<int> answer{-1};
    h->launch([&](cancel_token&) {
        saw_destructor = spin_until([] { return worker().user_count() == 0; });
        answer = ui_call<int>([&call_ran] {
            call_ran = true;
            return 7;
        });
        finished = true;
    });

    h.reset();
    QVERIFY(finished);
    QVERIFY(saw_destructor);
    QVERIFY(!worker().thread_running());
    QCOMPARE(answer.load(), 0);

    // Everything the operation posted is queued by now; the end notice of a gone handle is dropped.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(rec.count, 0);
    QVERIFY(!call_ran);
}

// The first operation, once it runs, may end only when the UI thread is seen asleep in the second
// launch or has come back from it, which it must not do before that operation has ended. The
// second operation then runs once, after the first.
void tst_bkg_thrd::second_launch_waits_for_the_running_operation()
{
    event_log done_log;
    done_recorder rec(done_log, "op");
    bkg_thrd_use h(&rec);
    const pid_t ui_thread = gettid();
    std::promise<void> first_may_end;
    std::atomic<bool> first_runs{false}, returned{false};
    h.launch([&](cancel_token&) {
        first_runs = true;
        first_may_end.get_future().wait();
        log.add_from_worker("first ends");
    });
    QVERIFY(spin_until([&] { return first_runs.load(); }));
    std::thread gate([&] {
        spin_until([&] { return returned || sleeping(ui_thread); });
        first_may_end.set_value();
    });

    h.launch([&](cancel_token&) { log.add_from_worker("second runs"); });
    const QStringList at_return = log.take();
    returned = true;
    gate.join();
    QCOMPARE(at_return.value(0), QString("first ends"));
    QVERIFY(run_events_until([&] { return rec.count == 2; }));
    QCOMPARE(at_return + log.take(), (QStringList{"first ends", "second runs"}));
}

// The widget's handle goes while its operation waits for the UI thread. The last handle is then
// either the waiting thread's own, and the worker, which cannot wait for its own end, stays idle
// for the next handle; or the one that releases the wait, which stops the worker as usual.
// Neither may hang, the end notice of the handle that has gone is dropped, and the next handle
// must find a working worker.
void tst_bkg_thrd::last_handle_ending_on_the_worker_leaves_it_to_the_next()
{
    done_recorder rec(log, "op");
    std::atomic<bool> answered{false};
    auto h = std::make_unique<bkg_thrd_use>(&rec);
    h->launch([&](cancel_token&) {
        const int answer = ui_call<int>([&h] {
            h.reset();
            return 5;
        });
        log.add_from_worker(QString("answer %1").arg(answer));
        answered = true;
    });
    QVERIFY(run_events_until([&] { return answered.load(); }));

    {
        bkg_thrd_use next(&rec);
        std::thread::id id;
        // Its end notice comes after any that the first operation posted.
        QVERIFY(thread_of_operation(next, rec, id));
    }
    QCOMPARE(log.take(), (QStringList{"answer 5", "op done"}));
    QCOMPARE(rec.count, 1);
    QVERIFY(!worker().thread_running());
}

// An outer operation waits for the UI thread, whose call launches an inner one that runs until it
// is cancelled: cancel() reaches the inner operation only, a second cancel() is harmless, and the
// inner operation's done() still comes.
void tst_bkg_thrd::cancel_reaches_the_innermost_operation()
{
    done_recorder outer_rec(log, "outer"), inner_rec(log, "inner");
    bkg_thrd_use outer(&outer_rec), inner(&inner_rec);
    outer.cancel(); // nothing runs: does nothing

    std::promise<void> inner_started;
    const auto inner_op = [&](cancel_token& token) {
        try {
            inner_started.set_value();
            if (!spin_until([&token] { return token.is_cancelled(); }))
                log.add_from_worker("inner never cancelled");
            throw cancelled();
        } catch (const cancelled&) {
            log.add_from_worker("inner cancelled");
        }
    };
    outer.launch([&](cancel_token& token) {
        ui_call<bool>([&] {
            inner.launch(inner_op);
            if (inner_started.get_future().wait_for(std::chrono::milliseconds(timeout_ms))
                != std::future_status::ready)
                return false;
            inner.cancel();
            inner.cancel();
            return run_events_until([&] { return inner_rec.count == 1; });
        });
        log.add_from_worker(token.is_cancelled() ? "outer cancelled" : "outer goes on");
    });

    QVERIFY(run_events_until([&] { return outer_rec.count == 1; }));
    QCOMPARE(log.take(),
             (QStringList{"inner cancelled", "inner done", "outer goes on", "outer done"}));
}

namespace {

// A call that cannot be moved into its operation, as when making the operation runs out of
// memory.
struct unmovable_call {
    unmovable_call() = default;
    unmovable_call(unmovable_call&&) { throw std::bad_alloc(); }
    void operator()(cancel_token&) const {}
};

} // namespace

// The handle is not left busy by an operation that never started, and launches the next.
void tst_bkg_thrd::a_launch_that_fails_is_not_counted()
{
    done_recorder rec(log, "op");
    bkg_thrd_use h(&rec);
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, h.launch(unmovable_call{}));
    QVERIFY(!h.busy());
    std::thread::id id;
    QVERIFY(thread_of_operation(h, rec, id));
    QVERIFY(!h.busy());
    QCOMPARE(log.take(), QStringList{"op done"});
}

QTEST_MAIN(tst_bkg_thrd)
#include "tst_bkg_thrd.moc"
