// An unnamed temporary file that holds one entry's data for random reads: the formats that seek
// (an archive inside this archive, a zip read from its directory at the end) would otherwise make
// every step back decompress the entry again from its start. The file is removed from its folder
// at once and freed when the spool goes.
#pragma once

#include <string>

class spool_file {
public:
    // The most one spool holds; a larger entry is served only in order.
    static constexpr unsigned long long max_bytes = 16ull << 30;

    spool_file() = default;
    ~spool_file();
    spool_file(const spool_file&) = delete;
    spool_file& operator=(const spool_file&) = delete;

    // Makes the file in $TMPDIR (or /tmp); false with why set on failure.
    bool create(std::string& why);
    bool write(unsigned long long offset, const void* buffer, unsigned int count);
    bool read(unsigned long long offset, void* buffer, unsigned int count) const;

private:
    int fd_ = -1;
};
