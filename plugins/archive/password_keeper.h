// The password of one archive: asked through the callbacks when libarchive needs one, asked
// again after a wrong answer, and kept only while the archive is open so that the user answers
// once per archive. A cancelled prompt refuses the reader that asked (its read fails); the next
// reader, which the next read of an entry makes, asks again. The text is wiped when it is
// replaced and when the keeper goes; it never reaches a trace.
#pragma once

#include <qv/item.h>

#include <archive.h>

#include <array>
#include <string>

class password_keeper {
public:
    // archive_name names the archive in the prompt.
    password_keeper(qv::callbacks* cb, std::string archive_name);
    ~password_keeper();
    password_keeper(const password_keeper&) = delete;
    password_keeper& operator=(const password_keeper&) = delete;

    // Lets reader ask this keeper; a password already given is offered to it first.
    void attach(archive* reader);
    // For a reader other than libarchive: the password already given, or else the user's answer;
    // null when they cancel. Valid until the next call of the keeper.
    const char* given();
    // The password given was wrong: it is forgotten, and the next question says so.
    void wrong();

private:
    static const char* answer(archive* reader, void* self);
    const char* ask(archive* reader);
    void wipe();

    qv::callbacks* cb_;
    std::string archive_name_;
    std::array<char, 256> password_{};
    bool known_ = false;
    bool wrong_ = false;
    // libarchive asks again in the same reader only when the last answer did not fit.
    archive* last_asker_ = nullptr;
    // The reader whose prompt was cancelled: libarchive would ask again at once for it.
    archive* refused_ = nullptr;
};
