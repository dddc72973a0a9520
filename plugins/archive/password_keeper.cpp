/*
 * Answers libarchive's passphrase requests from one stored password and prompts the user when
 * there is none or it did not fit. A misfit shows either as a second request from the same reader
 * or as a call of wrong().
 */
#include "password_keeper.h"

#include <cstring>
#include <strings.h>

password_keeper::password_keeper(qv::callbacks* cb, std::string archive_name)
    : cb_(cb), archive_name_(std::move(archive_name))
{
}

password_keeper::~password_keeper()
{
    wipe();
}

void password_keeper::attach(archive* reader)
{
    // libarchive keeps this pointer, so the keeper must outlive the reader's use of it.
    archive_read_set_passphrase_callback(reader, this, &password_keeper::answer);
    // A new reader may get the address of a freed one and must not be taken for it.
    last_asker_ = nullptr;
    refused_ = nullptr;
}

const char* password_keeper::answer(archive* reader, void* self)
{
    auto& keeper = *static_cast<password_keeper*>(self);
    if (reader == keeper.refused_)
        return nullptr;
    // The first request of a new reader takes the password already given, if any.
    if (keeper.known_ && keeper.last_asker_ != reader) {
        keeper.last_asker_ = reader;
        return keeper.password_.data();
    }
    keeper.last_asker_ = reader;
    return keeper.ask(reader);
}

const char* password_keeper::given()
{
    return known_ ? password_.data() : ask(nullptr);
}

void password_keeper::wrong()
{
    wipe();
    wrong_ = true;
}

const char* password_keeper::ask(archive* reader)
{
    // Worked out before wipe() clears known_.
    const bool again = known_ || wrong_;
    wipe();
    wrong_ = false;
    if (!cb_)
        return nullptr;
    const std::string label = (again ? "Wrong password. Password for " : "Password for ") +
                              archive_name_ + ":";
    if (!cb_->ask_password("Encrypted archive", label.c_str(), password_.data(), password_.size())) {
        wipe();
        refused_ = reader;
        cb_->trace(("archive: no password given for " + archive_name_ +
                    "; the encrypted entry is not read\n").c_str());
        return nullptr;
    }
    // Ends the text even when the answer fills the buffer: at most 255 characters count.
    password_.back() = '\0';
    known_ = true;
    return password_.data();
}

void password_keeper::wipe()
{
    // Unlike memset, explicit_bzero is not optimised away when the buffer is about to go.
    explicit_bzero(password_.data(), password_.size());
    known_ = false;
}
