/*
 * Runs in a fixed order: cut at the NUL, replace separators, test for reserved names, escape last.
 */
#include "safe_name.h"

#include <qv/name_escape.h>

std::string safe_name(std::string name)
{
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    for (char& c : name) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    // Tested after the cut, so a name that starts with a NUL becomes "_" too.
    if (name.empty() || name == "." || name == "..")
        return "_";
    return qv::escaped_name(name);
}
