/*
 * Asks for a password into one fixed buffer, which is wiped before each question, on cancel and on
 * destruction.
 */
#include "password_prompt.h"

#include <cstring>

password_prompt::password_prompt(qv::callbacks* cb, std::string what, std::string kind_of_password)
    : cb_(cb), what_(std::move(what)), kind_(std::move(kind_of_password))
{
}

password_prompt::~password_prompt()
{
    wipe();
}

const char* password_prompt::next()
{
    wipe();
    const std::string label =
        (asked_ ? "Wrong password. " : "") + kind_ + " for " + what_ + ":";
    asked_ = true;
    if (!cb_->ask_password("Encrypted volume", label.c_str(), password_.data(), password_.size())) {
        wipe();
        return nullptr;
    }
    // Ends the text whatever the callback wrote, so an answer has at most 255 bytes.
    password_.back() = '\0';
    return password_.data();
}

void password_prompt::wipe()
{
    // Unlike memset, this is not optimized away when the buffer is about to go.
    explicit_bzero(password_.data(), password_.size());
}
