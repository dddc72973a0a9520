// The password of one locked volume or image, asked through the callbacks until an attempt with
// it succeeds or the user cancels; each answer after the first says that the last one was wrong.
// The text is wiped when it is replaced and when the prompt goes; it never reaches a trace.
#pragma once

#include <qv/item.h>

#include <array>
#include <string>

class password_prompt {
public:
    // what names the volume in the prompt ("the LUKS volume in disk.img").
    password_prompt(qv::callbacks* cb, std::string what, std::string kind_of_password = "Password");
    ~password_prompt();
    password_prompt(const password_prompt&) = delete;
    password_prompt& operator=(const password_prompt&) = delete;

    // The next answer, valid until the next call; null when the user cancels.
    const char* next();

private:
    void wipe();

    qv::callbacks* cb_;
    std::string what_;
    std::string kind_;
    std::array<char, 256> password_{};
    bool asked_ = false;
};
