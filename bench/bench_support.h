// What the benchmarks share: timing one step or one whole process, letting the UI thread run
// until a condition holds (an operation of the explorer has ended, say), running our side and a
// peer's in turn, and printing the rows of the table that scripts/bench shows.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

struct process_run {
    double ms;      // from fork to the end of the process
    long peak_kib;  // its largest resident set
};

// Runs command (a program looked up in PATH, and its arguments) in folder (the current one when
// empty) to its end, standard error thrown away and standard output too unless output takes it.
// Stops the benchmark when the command fails.
inline process_run run_process(const QStringList& command, const QString& folder = QString(),
                               QByteArray* output = nullptr)
{
    std::vector<QByteArray> words;
    for (const QString& word : command)
        words.push_back(QFile::encodeName(word));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray directory = QFile::encodeName(folder);
    const int discard = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int pipe_ends[2] = {-1, -1};
    if (discard < 0 || (output && pipe2(pipe_ends, O_CLOEXEC) != 0))
        qFatal("cannot start %s", qPrintable(command.join(' ')));

    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        if ((!directory.isEmpty() && chdir(directory.constData()) != 0)
            || dup2(output ? pipe_ends[1] : discard, STDOUT_FILENO) < 0
            || dup2(discard, STDERR_FILENO) < 0)
            _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(discard);
    if (output) {
        close(pipe_ends[1]);
        output->clear();
        char buffer[65536];
        for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, got);
        close(pipe_ends[0]);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        qFatal("cannot run %s", qPrintable(command.join(' ')));
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("failed: %s", qPrintable(command.join(' ')));
    return {ms, usage.ru_maxrss};
}

// Counted rounds of each comparison, after one that is not counted (it warms the page cache,
// the loader's caches and the file system's).
constexpr int counted_rounds = 5;

// The milliseconds of each counted run of our side and of the peer's.
struct paired_runs {
    std::vector<double> ours, peer;
};

// Our side and the peer's in turn, A B A B ..., each step returning the milliseconds of its
// work: the same work on both sides, so that a ratio of a pair compares like with like while
// the machine's speed drifts.
inline paired_runs alternate(const std::function<double()>& ours,
                             const std::function<double()>& peer, int rounds = counted_rounds)
{
    paired_runs runs;
    for (int i = 0; i <= rounds; ++i) {
        const double a = ours();
        const double b = peer();
        if (i == 0)
            continue;
        runs.ours.push_back(a);
        runs.peer.push_back(b);
    }
    return runs;
}

struct spread {
    double median, low, high;
};

inline spread spread_of(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

inline std::vector<double> ratios_of(const paired_runs& runs)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < runs.ours.size(); ++i)
        ratios.push_back(runs.ours[i] / runs.peer[i]);
    return ratios;
}

// A row of the table: "ratio", what is measured, the peer, the aim (the largest ratio wanted, or
// "-"), the median of the pairs' ratios ours / peer with their lowest and highest, and the median
// milliseconds of each side. Tab-separated, for scripts/bench to gather.
inline void print_ratio(const QString& benchmark, const QString& peer, const QString& aim,
                        const paired_runs& runs)
{
    const spread ratio = spread_of(ratios_of(runs));
    std::printf("ratio\t%s\t%s\t%s\t%.3f\t%.3f-%.3f\t%.1f\t%.1f\n", qPrintable(benchmark),
                qPrintable(peer), qPrintable(aim), ratio.median, ratio.low, ratio.high,
                spread_of(runs.ours).median, spread_of(runs.peer).median);
    std::fflush(stdout);
}

// A figure that is not a ratio (memory per row, a peer's fixed cost), printed under the table.
inline void print_note(const QString& text)
{
    std::printf("note\t%s\n", qPrintable(text));
    std::fflush(stdout);
}
