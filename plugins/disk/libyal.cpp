#include "libyal.h"

std::string error_text(intptr_t* error, int (*print)(intptr_t*, char*, std::size_t),
                       void (*release)(intptr_t**))
{
    if (!error)
        return "unknown error";
    char text[1024] = {};
    print(error, text, sizeof text);
    release(&error);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    for (char& c : message) {
        if (c == '\n')
            c = ';';
    }
    return message.empty() ? "unknown error" : message;
}
