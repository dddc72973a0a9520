// Preloaded into the test suites of the ThreadSanitizer build (not built with it): QProcess starts
// a tool with clone(CLONE_VM | CLONE_VFORK), and TSan takes every clone for a fork, so that what
// it resets for the child (the thread list, the ignores of the forking thread) is reset in the
// shared memory of the test itself, whose main thread then counts as a forked child's and goes
// unchecked. Here a clone that makes a process is a fork, which TSan follows properly; a clone
// that makes a thread goes on to the next clone (TSan's) unchanged.
#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdarg>

extern "C" __attribute__((visibility("default"))) int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    auto* parent_tid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    auto* child_tid = va_arg(rest, pid_t*);
    va_end(rest);
    if (flags & CLONE_THREAD) {
        using clone_call = int (*)(int (*)(void*), void*, int, void*, ...);
        static const auto next = reinterpret_cast<clone_call>(dlsym(RTLD_NEXT, "clone"));
        return next(fn, stack, flags, arg, parent_tid, tls, child_tid);
    }
    const pid_t child = fork();
    if (child == 0)
        _exit(fn(arg));
    // The caller waits for the child's end through the descriptor it asked for.
    if (child > 0 && (flags & CLONE_PIDFD))
        *parent_tid = static_cast<pid_t>(syscall(SYS_pidfd_open, child, 0));
    return child;
}
