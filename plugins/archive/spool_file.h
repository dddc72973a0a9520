// An unnamed temporary file that holds one entry's data for random reads: the formats that seek
// (an archive inside this archive, a zip read from its directory at the end) would otherwise make
// every step back decompress the entry again from its start. The file is removed from its folder
// at once and freed when the spool goes.
//
// A spool never takes the room that the system needs: it is made only when its folder's file
// system has room for the whole entry and still keeps a tenth of its size (at most 1 GiB) free,
// and it stops when that is no longer so while it fills (other programs write there too).
#pragma once

#include <string>

class spool_file {
public:
    // The most one spool holds, whatever the room.
    static constexpr unsigned long long max_bytes = 16ull << 30;

    spool_file() = default;
    ~spool_file();
    spool_file(const spool_file&) = delete;
    spool_file& operator=(const spool_file&) = delete;

    // The folder that spools go into: $TMPDIR, or /tmp.
    static std::string folder();

    // Makes the file for size bytes; false with why set when it cannot be made or its file
    // system has not the room.
    bool create(unsigned long long size, std::string& why);
    // False with why set on failure, also when the room runs out while the spool fills.
    bool write(unsigned long long offset, const void* buffer, unsigned int count, std::string& why);
    bool read(unsigned long long offset, void* buffer, unsigned int count) const;
    // The open file, for a child process that reads it.
    int descriptor() const { return fd_; }

private:
    bool has_room_for(unsigned long long bytes, std::string& why) const;

    std::string folder_;
    int fd_ = -1;
    unsigned long long size_ = 0;
    unsigned long long next_check_ = 0;  // the offset at which the room is looked at again
};
