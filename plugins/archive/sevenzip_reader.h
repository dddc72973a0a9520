// An encrypted 7z archive read through the 7-Zip program (sevenzip_run.h), as libarchive cannot
// decrypt it: the archive is copied into a spool file that the program reads, listed once, and
// its data comes from the program's extraction of every entry to its output, in the listing's
// order. As with libarchive, a read behind the current position starts a new pass; each
// entry's data is checked against the CRC that the archive keeps when its last byte is read.
#pragma once

#include "spool_file.h"

#include <qv/item.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class archive_session;
class sevenzip_run;
struct entry_data;

class sevenzip_reader {
public:
    // Copies session's archive and lists it into session's tree, asking for the password first
    // when names_encrypted; null, with the reason traced and returned in why, when it cannot (no
    // 7-Zip program, no room for the copy, no password given, damage).
    static std::unique_ptr<sevenzip_reader> list(archive_session& session, bool names_encrypted,
                                                 std::string& why);
    ~sevenzip_reader();
    sevenzip_reader(const sevenzip_reader&) = delete;
    sevenzip_reader& operator=(const sevenzip_reader&) = delete;

    // As archive_session::read. A wrong password is asked for again until the user cancels.
    bool read(const entry_data& entry, unsigned long long offset, void* buffer, unsigned int count);

private:
    struct part {
        unsigned long long start;            // in the program's output
        unsigned long long size;
        std::optional<std::uint32_t> crc;
        signed char checked = -1;            // 1 once its data passed with its CRC, 0 when not
    };

    sevenzip_reader(archive_session& session, std::string program);
    bool copy_archive(std::string& why);
    bool run_listing(const char* password, std::string& why);
    bool attempt(const entry_data& entry, unsigned long long offset, void* buffer,
                 unsigned int count);
    bool restart();
    bool pass(unsigned long long count, unsigned char* buffer);
    void note(const unsigned char* bytes, std::size_t count);
    bool verified(const entry_data& entry);
    bool fail(const entry_data& entry, const std::string& what);

    archive_session& session_;
    std::string program_;
    spool_file copy_;
    std::vector<part> parts_;
    std::unique_ptr<sevenzip_run> run_;
    unsigned long long position_ = 0;        // the run's output passed so far
    std::size_t current_ = 0;                // the part that position_ lies in
    std::uint32_t crc_ = 0;                  // of the current part's bytes passed
    bool wrong_password_ = false;
};
