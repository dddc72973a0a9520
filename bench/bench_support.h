// What the benchmarks share: timing one step, and letting the UI thread run until a condition
// holds (an operation of the explorer has ended, say).
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

inline double milliseconds(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

// Runs the event loop until done() holds, looking every 5 ms: often enough not to add to what is
// measured, rarely enough that the UI thread does no more than the work makes it do.
inline void wait_until(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    look.start(5);
    loop.exec();
}
