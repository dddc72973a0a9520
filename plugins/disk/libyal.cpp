/*
 * Reduces a library error to the first line of its backtrace and releases the error.
 */
#include "libyal.h"

#include <algorithm>

std::string error_text(intptr_t* error, int (*print_backtrace)(intptr_t*, char*, std::size_t),
                       void (*release)(intptr_t**))
{
    if (!error)
        return "unknown error";
    char text[4096] = {};
    print_backtrace(error, text, sizeof text);
    release(&error);
    std::string cause(text);
    // Without a newline, find gives npos and the minimum keeps the whole text.
    cause.resize(std::min(cause.size(), cause.find('\n')));
    while (!cause.empty() && (cause.back() == '.' || cause.back() == ' '))
        cause.pop_back();
    return cause.empty() ? "unknown error" : cause;
}
