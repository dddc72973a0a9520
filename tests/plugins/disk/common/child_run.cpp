/*
 * Forks a child that runs the work and writes its bytes to a pipe, while the parent polls with a
 * 10 ms pause. Each round checks for the child's end, then its limits, then drains the pipe. A
 * killed child's partial output stays in the result beside the failure.
 */
#include "child_run.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Resident memory of process pid in bytes; 0 when it cannot be read.
long long resident_bytes(pid_t pid)
{
    QFile statm(QString("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

void write_all(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

// Appends what can be read from the non-blocking fd now.
void read_available(int fd, QByteArray& bytes)
{
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
}

} // namespace

child_result run_in_child(const std::function<QByteArray()>& work, int seconds, int megabytes)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {"cannot make a pipe", {}};
    // Taken before the fork, as the child starts with the parent's pages: a parent at 50 MB with
    // megabytes 200 gives 250 MB.
    const long long limit = resident_bytes(getpid()) + (long long)megabytes * 1024 * 1024;
    const pid_t child = fork();
    if (child < 0)
        return {"cannot fork", {}};
    if (child == 0) {
        close(channel[0]);
        write_all(channel[1], work());
        // Skips the exit handlers and static destructors inherited from the parent.
        _exit(0);
    }
    close(channel[1]);
    // A blocking read on an empty pipe would stall the loop, and with it both limits.
    fcntl(channel[0], F_SETFL, O_NONBLOCK);
    QElapsedTimer clock;
    clock.start();
    child_result result;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (clock.elapsed() > seconds * 1000LL)
            result.failure = QString("took longer than %1 s").arg(seconds);
        else if (resident_bytes(child) > limit)
            result.failure = QString("grew by more than %1 MB").arg(megabytes);
        if (!result.failure.isEmpty()) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        // Without this, output larger than the pipe holds would block the child in write until the
        // time limit.
        read_available(channel[0], result.output);
        QThread::msleep(10);
    }
    if (result.failure.isEmpty()) {
        // Collects what the child wrote after the last round's read.
        read_available(channel[0], result.output);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            result.failure = "ended abnormally";
    }
    close(channel[0]);
    return result;
}
