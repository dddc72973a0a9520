#include "link_target.h"

#include <unistd.h>

std::optional<std::string> read_link_target(const std::string& path)
{
    // readlink cuts a target that does not fit without saying so: a result that fills the
    // buffer may be cut, and is read again with a larger one.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}
