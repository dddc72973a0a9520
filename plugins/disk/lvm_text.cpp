/*
 * Turns the text of a volume group into a tree of lvm_section and answers lookups by name in it.
 * parse_lvm_text hands the text to a text_reader, which descends recursively: items reads named
 * entries and calls itself for each section in braces, while value_list and scalar read what
 * follows an equals sign. They share one position that only moves forward, and the first false
 * ends the parse, so no partial tree comes back.
 */
#include "lvm_text.h"

#include <cctype>
#include <memory>

namespace {

// Deeper than any volume group's description (which nests four levels), and a bound on the
// number of values and sections, so that a hostile text cannot exhaust the stack or the memory.
constexpr int max_depth = 16;
// Named entries and the elements of bracketed lists share this one count, over the whole text.
constexpr std::size_t max_nodes = 1u << 18;

bool name_char(char c)
{
    // Without the cast, a byte above 0x7f would be negative where char is signed, and isalnum is
    // undefined for it.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '+' ||
           c == '-';
}

class text_reader {
public:
    explicit text_reader(std::string_view text) : text_(text) {}

    // Fills one section up to the end of the text or a closing brace, which it leaves for the
    // caller. The top section has depth 0, so sixteen nested sections pass and a seventeenth is
    // refused.
    bool items(lvm_section& into, int depth)
    {
        if (depth > max_depth)
            return false;
        for (;;) {
            skip_blank();
            if (at_end() || peek() == '}')
                return true;
            std::string name = read_name();
            if (name.empty() || ++nodes_ > max_nodes)
                return false;
            skip_blank();
            if (take('{')) {
                lvm_section child;
                child.name = std::move(name);
                // A section still open at the end of the text fails here, for want of its brace.
                if (!items(child, depth + 1) || !take('}'))
                    return false;
                into.sections.push_back(std::move(child));
            } else if (take('=')) {
                std::vector<lvm_value> values;
                if (!value_list(values))
                    return false;
                into.values.emplace_back(std::move(name), std::move(values));
            } else {
                return false;
            }
        }
    }

    bool at_end()
    {
        skip_blank();
        return pos_ == text_.size();
    }

private:
    char peek() const { return text_[pos_]; }
    bool take(char c)
    {
        skip_blank();
        if (pos_ == text_.size() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    void skip_blank()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else {
                return;
            }
        }
    }
    std::string read_name()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && name_char(text_[pos_]))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }
    // A bare value becomes a list of one, so 5 and [5] look the same afterwards; [] gives an empty
    // list.
    bool value_list(std::vector<lvm_value>& values)
    {
        if (!take('['))
            return scalar(values);
        if (take(']'))
            return true;
        // A comma must be followed by another value: [1, 2,] fails when scalar meets the bracket.
        do {
            if (++nodes_ > max_nodes || !scalar(values))
                return false;
        } while (take(','));
        return take(']');
    }
    bool scalar(std::vector<lvm_value>& values)
    {
        skip_blank();
        if (pos_ == text_.size())
            return false;
        lvm_value value;
        if (peek() == '"') {
            value.is_text = true;
            if (!quoted(value.text))
                return false;
        } else if (!number(value.number)) {
            return false;
        }
        values.push_back(std::move(value));
        return true;
    }
    // Starts on the opening quote. A backslash makes the next character literal, whatever it is,
    // so \n gives the letter n.
    bool quoted(std::string& out)
    {
        ++pos_;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"')
                return true;
            if (c == '\\') {
                if (pos_ == text_.size())
                    return false;
                c = text_[pos_++];
            }
            out.push_back(c);
        }
        return false;
    }
    // A whole number; a fraction (which LVM2 writes in no volume group) is not one.
    bool number(long long& out)
    {
        const bool negative = text_[pos_] == '-';
        if (negative)
            ++pos_;
        const std::size_t start = pos_;
        unsigned long long value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            // Checked after each digit, so the value fits a long long and the negation below
            // cannot overflow.
            if (__builtin_mul_overflow(value, 10ull, &value) ||
                __builtin_add_overflow(value, static_cast<unsigned long long>(text_[pos_] - '0'),
                                       &value) ||
                value > 0x7fffffffffffffffull)
                return false;
            ++pos_;
        }
        // Refuses a lone minus sign, and digits that run into a name character: 1.5 stops at the
        // point, 12ab at the a.
        if (pos_ == start || (pos_ < text_.size() && name_char(text_[pos_])))
            return false;
        out = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t nodes_ = 0;
};

} // namespace

// The pointer leads into this section's own vector, so it lasts only while that vector is
// unchanged.
const lvm_section* lvm_section::section(std::string_view key) const
{
    for (const lvm_section& each : sections)
        if (each.name == key)
            return &each;
    return nullptr;
}

const std::vector<lvm_value>* lvm_section::list(std::string_view key) const
{
    for (const auto& [name, values] : values)
        if (name == key)
            return &values;
    return nullptr;
}

std::optional<long long> lvm_section::number(std::string_view key) const
{
    const std::vector<lvm_value>* values = list(key);
    if (!values || values->size() != 1 || values->front().is_text)
        return std::nullopt;
    return values->front().number;
}

const std::string* lvm_section::text(std::string_view key) const
{
    const std::vector<lvm_value>* values = list(key);
    if (!values || values->size() != 1 || !values->front().is_text)
        return nullptr;
    return &values->front().text;
}

std::optional<lvm_section> parse_lvm_text(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    text_reader reader(text);
    lvm_section top;
    // items also returns true at a stray closing brace; at_end then finds text left over and the
    // parse fails.
    if (!reader.items(top, 0) || !reader.at_end())
        return std::nullopt;
    return top;
}
