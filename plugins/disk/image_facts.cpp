/*
 * Writes facts as lines of name, tab, value and newline. Folding the names and escaping the values
 * keeps tabs and newlines out of both, so each line splits in one way.
 */
#include "image_facts.h"

#include <set>

namespace {

std::string fact_name(const std::string& name)
{
    std::string kept;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z')
            kept += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            kept += c;
        else
            kept += '_';
    }
    return kept;
}

std::string escaped(const std::string& value)
{
    std::string text;
    for (const char c : value) {
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\t': text += "\\t"; break;
        case '\n': text += "\\n"; break;
        default: text += c;
        }
    }
    return text;
}

} // namespace

std::string facts_text(const image_facts& facts)
{
    std::string text;
    std::set<std::string> given;
    for (const auto& [name, value] : facts) {
        const std::string kept = fact_name(name);
        // Duplicates are judged after folding: "Case No" and "case_no" are one name, and the first
        // wins. An empty value is dropped before the insert, so it does not use up its name.
        if (kept.empty() || value.empty() || !given.insert(kept).second)
            continue;
        text += kept + '\t' + escaped(value) + '\n';
    }
    return text;
}
