// One run of the 7-Zip program as a child process, over an archive that it reads from an
// inherited file: the reader here of 7-Zip's encryption, which libarchive does not decrypt.
//
// The password goes to its standard input, never onto its command line, where every user of the
// machine could read it; its arguments are fixed, so nothing that an archive holds changes the
// command. It runs in a session of its own, without a terminal (its prompt reads the input it is
// given and never waits on one), in UTC (its listing gives local times) and with UTF-8 names.
// A run that neither writes nor ends for idle_seconds is taken for a loop and killed.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class sevenzip_run {
public:
    static constexpr int idle_seconds = 60;

    // The program: 7zz (Debian's 7zip) or 7z (p7zip-full); empty when neither is installed.
    static std::string program();

    // Starts program with arguments, in which the archive (the open file archive_fd) is named
    // archive_name; password (null for none) and a line end are its whole input.
    sevenzip_run(const std::string& program, const std::vector<std::string>& arguments,
                 int archive_fd, const char* password);
    // Kills the child when it still runs, and waits for it.
    ~sevenzip_run();
    sevenzip_run(const sevenzip_run&) = delete;
    sevenzip_run& operator=(const sevenzip_run&) = delete;

    static constexpr const char* archive_name = "/proc/self/fd/3";

    bool started() const { return child_ > 0; }
    // Up to count bytes of its output; 0 at its end; -1 when it failed or went idle (then
    // errors() says so).
    long read(void* buffer, unsigned long count);
    // After the output's end: whether the program exited with success.
    bool succeeded();
    // The end of what it wrote as errors, with the reason when it was stopped.
    const std::string& errors() const { return errors_; }

private:
    bool wait_for_output();
    void drain_errors();
    void stop();

    pid_t child_ = -1;
    int output_ = -1;
    int error_output_ = -1;
    std::string errors_;
    int status_ = -1;
};
