#include "listing_trial.h"

#include "entry_tree.h"
#include "password_keeper.h"

#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child writes to its parent: it begins a read of the block, it ended one, it read a
// header. Only the time between them is libarchive's own; a read of the block is the plug-ins'
// (an archive inside another may take long to reach).
constexpr char read_begins = 'r';
constexpr char read_ends = 'd';
constexpr char header_read = 'h';

// The child's exit status when it asked for more than its bounds allow, and when libarchive
// ended it with exit() on a fatal error (an allocation that failed, mostly).
constexpr int read_too_much = 90;
constexpr int library_gave_up = 91;

constexpr unsigned long long mib = 1ull << 20;

// The address space and the resident memory of a process, from its statm file.
struct memory_use {
    unsigned long long address_space = 0;
    unsigned long long resident = 0;
};

memory_use memory_of(const std::string& process)
{
    std::ifstream statm("/proc/" + process + "/statm");
    unsigned long long pages = 0, resident = 0;
    statm >> pages >> resident;
    const auto page = static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    return {pages * page, resident * page};
}

// Blocking: a beat is never lost, and the parent drains the pipe as long as it waits.
void beat(int pipe, char what)
{
    while (write(pipe, &what, 1) < 0 && errno == EINTR) {
    }
}

void limit(int resource, unsigned long long bytes)
{
    const rlimit bound{bytes, bytes};
    setrlimit(resource, &bound);
}

// Runs in the forked child: no traces, no questions (the callbacks' other side is not in this
// process), and no return.
[[noreturn]] void walk_headers(int pipe, const std::shared_ptr<qv::rwb>& block,
                               unsigned long long size, reader_formats formats,
                               const listing_bounds& bounds, unsigned long long in_use)
{
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0)
        dup2(quiet, STDERR_FILENO);
    // Registered last, so run first: the parent's exit handlers and static destructors are not
    // this process's to run.
    std::atexit([] { _exit(library_gave_up); });
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_AS, in_use + bounds.memory);
    password_keeper no_passwords(nullptr, std::string());
    archive_reader reader(block, size, no_passwords, formats);
    unsigned long long asked = 0;
    reader.observe_reads([&](read_phase phase, unsigned int count) {
        if (phase == read_phase::ends)
            return beat(pipe, read_ends);
        asked += count;
        if (asked > bounds.reads)
            _exit(read_too_much);
        beat(pipe, read_begins);
    });
    if (reader.open()) {
        archive_entry* entry = nullptr;
        for (std::size_t count = 0; count < entry_tree::max_nodes; ++count) {
            const int status = archive_read_next_header(reader.get(), &entry);
            if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
                break;
            beat(pipe, header_read);
        }
    }
    _exit(0);
}

enum class watch_end { gone, idle, memory, cancelled };

// Reads the child's beats until it has gone, until libarchive has gone idle_ms without a read or
// a header, until the child holds memory bytes more than at its start, or until the user asks to
// stop; then it is killed.
// The address-space limit stops most allocations at once; this catches those that land in space
// reserved earlier (a sanitizer's allocator reserves its whole heap up front).
watch_end watch(pid_t child, int beats, const listing_bounds& bounds, unsigned long long resident)
{
    constexpr int slice_ms = 100;
    const std::string process = std::to_string(child);
    char last = read_ends;
    auto quiet_since = std::chrono::steady_clock::now();
    for (;;) {
        pollfd watched{beats, POLLIN, 0};
        const int ready = poll(&watched, 1, slice_ms);
        if (ready < 0 && errno != EINTR)
            return watch_end::gone;
        const auto now = std::chrono::steady_clock::now();
        if (ready > 0) {
            char got[4096];
            const ssize_t count = read(beats, got, sizeof got);
            if (count == 0 || (count < 0 && errno != EINTR))
                return watch_end::gone;
            if (count > 0)
                last = got[count - 1];
            quiet_since = now;
        }
        const bool idle = last != read_begins &&
            now - quiet_since > std::chrono::milliseconds(bounds.idle_ms);
        const bool swollen = memory_of(process).resident > resident + bounds.memory;
        const bool cancelled = qv::stop_requested();
        if (idle || swollen || cancelled) {
            kill(child, SIGKILL);
            return cancelled ? watch_end::cancelled : idle ? watch_end::idle : watch_end::memory;
        }
    }
}

std::string stopped(const std::string& name, const std::string& why)
{
    return "libarchive's listing of " + name + " " + why + ": it was stopped, and " + name +
        " is not listed";
}

std::string verdict(int status, const rusage& usage, watch_end end, const std::string& name,
                    const listing_bounds& bounds, unsigned long long resident)
{
    if (end == watch_end::cancelled)
        return "the listing of " + name + " was cancelled: " + name + " is not listed";
    if (end == watch_end::idle)
        return stopped(name, "made no progress for " + std::to_string(bounds.idle_ms / 1000) +
                                 " seconds (it neither read nor listed)");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::string();
    if (WIFEXITED(status) && WEXITSTATUS(status) == read_too_much)
        return stopped(name, "read more than " + std::to_string(bounds.reads / mib) +
                                 " MiB of the archive's bytes");
    // A child that died near its bound died of it, however the allocation that failed ended it.
    const unsigned long long peak = static_cast<unsigned long long>(usage.ru_maxrss) * 1024;
    if (end == watch_end::memory || peak >= resident + bounds.memory / 2)
        return stopped(name, "needed more memory than its size explains (more than " +
                                 std::to_string(bounds.memory / mib) + " MiB)");
    if (WIFEXITED(status) && WEXITSTATUS(status) == library_gave_up)
        return "libarchive gave up on " + name + " with a fatal error: " + name + " is not listed";
    if (WIFSIGNALED(status))
        return "libarchive crashed on " + name + " (signal " + std::to_string(WTERMSIG(status)) +
            "): " + name + " is not listed";
    return "libarchive failed on " + name + " (status " + std::to_string(WEXITSTATUS(status)) +
        "): " + name + " is not listed";
}

} // namespace

listing_bounds bounds_for(unsigned long long size)
{
    // Real listings take a small multiple of the archive at most; the margins cover the
    // library's own tables and a directory read twice.
    constexpr unsigned long long memory_margin = 512 * mib;
    constexpr unsigned long long read_margin = 64 * mib;
    const unsigned long long capped = std::min(size, 1ull << 40);
    return {memory_margin + 4 * capped, read_margin + 16 * capped, 5000};
}

namespace {

// One walk in a child; its end and the verdict on it.
struct trial_end {
    watch_end end;
    std::string verdict;
};

trial_end walk_in_child(const std::shared_ptr<qv::rwb>& block, unsigned long long size,
                        reader_formats formats, const std::string& name,
                        const listing_bounds& bounds)
{
    int beats[2];
    if (pipe2(beats, O_CLOEXEC) != 0)
        return {watch_end::gone, std::string()};
    const memory_use in_use = memory_of("self");
    // libarchive ends a process on a fatal error with exit(): what stdio holds must not be
    // written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(beats[0]);
        walk_headers(beats[1], block, size, formats, bounds, in_use.address_space);
    }
    close(beats[1]);
    // Without a child the listing runs as it always did.
    const watch_end end =
        child > 0 ? watch(child, beats[0], bounds, in_use.resident) : watch_end::gone;
    close(beats[0]);
    if (child < 0)
        return {watch_end::gone, std::string()};
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    return {end, verdict(status, usage, end, name, bounds, in_use.resident)};
}

} // namespace

// A child that went idle is given a second walk: a child of a process with other threads can
// block on a lock that one of them held when it forked, which a second fork does not meet again,
// while libarchive loops the same way each time.
std::string listing_trial(const std::shared_ptr<qv::rwb>& block, unsigned long long size,
                          reader_formats formats, const std::string& name,
                          const listing_bounds& bounds)
{
    const trial_end first = walk_in_child(block, size, formats, name, bounds);
    if (first.end != watch_end::idle)
        return first.verdict;
    return walk_in_child(block, size, formats, name, bounds).verdict;
}
