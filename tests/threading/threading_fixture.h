// What the threading tests share: a log that both threads write, the completion callback of a
// handle, and a wait that keeps the UI thread's events flowing, as a modal dialog would.
#pragma once

#include "threading/bkg_op_cb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <functional>
#include <mutex>
#include <thread>

// Generous: a failing wait fails the test, a passing one returns as soon as its condition holds.
constexpr int timeout_ms = 60000;

inline bool on_main_thread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Entries in the order in which they happened, from any thread.
class event_log {
public:
    void add(const QString& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries << entry;
    }
    // An entry made by an operation: flags one that was made on the UI thread.
    void add_from_worker(const QString& entry)
    {
        add(on_main_thread() ? entry + " (on the UI thread)" : entry);
    }
    QStringList take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        QStringList taken;
        taken.swap(entries);
        return taken;
    }

private:
    std::mutex mutex;
    QStringList entries;
};

// The completion callback of one handle: logs "<name> done" and counts, on the UI thread.
class done_recorder : public bkg_op_cb {
public:
    done_recorder(event_log& log, const QString& name) : log(log), name(name) {}

    void done() override
    {
        log.add(on_main_thread() ? name + " done" : name + " done off the UI thread");
        ++count;
    }

    int count = 0; // UI thread only

private:
    event_log& log;
    QString name;
};

// Delivers the UI thread's events until condition holds, which an event must bring about. False
// after timeout_ms. Usable inside a carried call, like the event loop of a modal dialog.
inline bool run_events_until(const std::function<bool()>& condition)
{
    QTimer deadline; // its expiry is an event too, so the wait below always ends
    deadline.setSingleShot(true);
    deadline.start(timeout_ms);
    while (!condition()) {
        if (!deadline.isActive())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Spins the calling thread until condition holds, which another thread must bring about without
// this one's help. False after timeout_ms.
inline bool spin_until(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::yield();
    }
    return true;
}
