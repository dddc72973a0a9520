#include "line_item.h"

#include "file_icon.h"
#include "line_rwb.h"
#include "list_enum.h"
#include "owned.h"

#include <new>
#include <utility>

namespace {

// "line 7" among 9 lines, "line 07" among 10 to 99: numbers of one width keep the rows in order
// when sorted by name, and keep any name from being the start of another's.
std::string line_name(std::size_t number, std::size_t count)
{
    const std::string digits = std::to_string(number);
    return "line " + std::string(std::to_string(count).size() - digits.size(), '0') + digits;
}

} // namespace

qv::enumerator<qv::item>* line_item::list(std::vector<std::string> lines)
{
    std::vector<owned<qv::item>> items;
    items.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        items.emplace_back(new line_item(line_name(i + 1, lines.size()), std::move(lines[i])));
    return new list_enum<qv::item>(std::move(items));
}

line_item::line_item(std::string name, std::string line)
    // The names of the siblings are of one length and none begins another: a plain prefix (the
    // explorer compares it without regard to case) cannot lead a path to the wrong line.
    : name_(std::move(name)), pattern_("/" + name_),
      line_(std::make_shared<const std::string>(std::move(line)))
{
}

const char* line_item::name()
{
    return name_.c_str();
}

qv::enumerator<qv::item>* line_item::children()
{
    return nullptr;
}

qv::icon* line_item::icon()
{
    return new (std::nothrow) file_icon();
}

// No exception may leave an interface call: without memory there is no block.
qv::enumerator<qv::rwb>* line_item::rwbs()
{
    try {
        std::vector<owned<qv::rwb>> blocks;
        owned<qv::rwb> block(new line_rwb(name_, line_));
        blocks.push_back(std::move(block));
        return new list_enum<qv::rwb>(std::move(blocks));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const char* line_item::open_with()
{
    return nullptr;
}

bool line_item::is_folder()
{
    return false;
}

unsigned long long line_item::size()
{
    return line_->size();
}

const char* line_item::modified()
{
    return nullptr;
}

qv::extents* line_item::extents()
{
    return nullptr;
}

qv::item_flags line_item::flags()
{
    return qv::flag_exportable | qv::flag_plain_name;
}

qv::item* line_item::find(qv::find_key)
{
    return nullptr;
}

void line_item::refresh()
{
}

const char* line_item::path_pattern()
{
    return pattern_.c_str();
}

void line_item::destroy()
{
    delete this;
}
