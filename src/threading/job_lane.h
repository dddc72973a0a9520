// A thread of its own that runs the jobs posted to it one after another, in the order posted:
// work that runs beside the worker (the digests of a file as the export writes it), never
// instead of it. Jobs must not wait for the poster.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class job_lane {
public:
    job_lane();
    // Drops the jobs that have not begun, waits for the one that runs, and ends the thread.
    ~job_lane();
    job_lane(const job_lane&) = delete;
    job_lane& operator=(const job_lane&) = delete;

    void post(std::function<void()> job);
    // Returns once every job posted so far has run.
    void wait_idle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;
};
