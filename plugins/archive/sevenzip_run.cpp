/*
 * Runs a program as a child and gives its output as a stream, with its error output gathered on
 * the side. The constructor starts the child, hands it the password and closes its input; read()
 * then waits on both outputs at once, and succeeded() takes in the rest of the errors and the exit
 * status. child_ above 0 means that it started, and status_ stays below 0 until the child has been
 * waited for, which keeps stop() from signalling a process that is gone.
 */
#include "sevenzip_run.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What is kept of the program's error output: its last lines say why it failed.
constexpr std::size_t kept_errors = 4096;

void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// The child's input is one end of a socket pair rather than a pipe: a send to a child that has
// already gone fails with EPIPE instead of raising SIGPIPE in this process.
void give_input(int input, const char* password)
{
    std::string text = password ? password : "";
    text += '\n';
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t sent = send(input, at, left, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            break;
        at += sent;
        left -= static_cast<std::size_t>(sent);
    }
    // Zeroes this copy of the password; unlike a plain memset, explicit_bzero is not dropped as a
    // useless store to memory about to be freed.
    explicit_bzero(text.data(), text.size());
}

} // namespace

std::string sevenzip_run::program()
{
    for (const char* candidate : {"/usr/bin/7zz", "/usr/bin/7z"}) {
        if (access(candidate, X_OK) == 0)
            return candidate;
    }
    return std::string();
}

sevenzip_run::sevenzip_run(const std::string& program, const std::vector<std::string>& arguments,
                           int archive_fd, const char* password)
{
    int input[2] = {-1, -1}, output[2] = {-1, -1}, errors[2] = {-1, -1};
    // The archive is inherited as descriptor 3; a copy above it keeps the dup2 from being a
    // no-op that would leave it closed on exec.
    int archive = fcntl(archive_fd, F_DUPFD_CLOEXEC, 10);
    // Close-on-exec keeps these descriptors themselves out of the program; the dup2 actions below
    // make the copies that it needs, 0 to 3, without that flag.
    if (archive < 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0 ||
        pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) {
        for (int* fd : {&archive, &input[0], &input[1], &output[0], &output[1], &errors[0], &errors[1]})
            close_fd(*fd);
        errors_ = std::string("cannot start the 7-Zip program: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, archive, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    // The set was copied as the empty mask above, so SIGPIPE is added only for the list of signals
    // reset to their default. A blocked or ignored signal would otherwise stay so in the child
    // across exec.
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    char* envp[] = {const_cast<char*>("TZ=UTC"), const_cast<char*>("LC_ALL=C.UTF-8"),
                    const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    const int failed = posix_spawn(&child_, program.c_str(), &actions, &attributes, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While this process held the output's write end, read() would never see the end of the
    // output.
    for (int* fd : {&archive, &input[1], &output[1], &errors[1]})
        close_fd(*fd);
    output_ = output[0];
    error_output_ = errors[0];
    if (failed != 0) {
        // posix_spawn returns its error instead of setting errno, and child_ is not to be relied
        // on after a failure; -1 makes started() false.
        child_ = -1;
        errors_ = "cannot start " + program + ": " + std::strerror(failed);
    } else {
        give_input(input[0], password);
    }
    close_fd(input[0]);
}

sevenzip_run::~sevenzip_run()
{
    stop();
    close_fd(output_);
    close_fd(error_output_);
}

long sevenzip_run::read(void* buffer, unsigned long count)
{
    // After the 0 that marks the end, output_ is closed and a further call gives -1.
    if (!started() || output_ < 0)
        return -1;
    for (;;) {
        if (!wait_for_output())
            return -1;
        const ssize_t got = ::read(output_, buffer, count);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got == 0)
            close_fd(output_);
        return got;
    }
}

// Waits until the output has bytes or has ended, reading the error output meanwhile so that the
// program never blocks on it.
bool sevenzip_run::wait_for_output()
{
    for (;;) {
        pollfd watched[2] = {{output_, POLLIN, 0}, {error_output_, POLLIN, 0}};
        // The 60 seconds start anew at each poll, so error output counts as progress too. Once the
        // error output is closed it is left out, and its revents stays 0.
        const int ready = poll(watched, error_output_ >= 0 ? 2 : 1, idle_seconds * 1000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            stop();
            errors_ += "\nthe 7-Zip program made no progress for " + std::to_string(idle_seconds) +
                " seconds and was stopped";
            return false;
        }
        if (watched[1].revents != 0)
            drain_errors();
        if (watched[0].revents != 0)
            return true;
    }
}

void sevenzip_run::drain_errors()
{
    char text[4096];
    const ssize_t got = ::read(error_output_, text, sizeof text);
    if (got <= 0) {
        if (got == 0 || errno != EINTR)
            close_fd(error_output_);
        return;
    }
    errors_.append(text, static_cast<std::size_t>(got));
    // The oldest bytes go: 4000 kept and 500 new make 4500, and the first 404 are erased.
    if (errors_.size() > kept_errors)
        errors_.erase(0, errors_.size() - kept_errors);
}

bool sevenzip_run::succeeded()
{
    if (!started())
        return false;
    // The errors are read to their end before the wait: a child blocked on a full pipe would never
    // exit.
    while (error_output_ >= 0) {
        pollfd watched{error_output_, POLLIN, 0};
        const int ready = poll(&watched, 1, idle_seconds * 1000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            stop();
            close_fd(error_output_);
            return false;
        }
        drain_errors();
    }
    // A second call finds status_ set and does not wait for the same child again.
    while (status_ < 0 && waitpid(child_, &status_, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

void sevenzip_run::stop()
{
    if (!started() || status_ >= 0)
        return;
    kill(child_, SIGKILL);
    while (waitpid(child_, &status_, 0) < 0 && errno == EINTR) {
    }
}
