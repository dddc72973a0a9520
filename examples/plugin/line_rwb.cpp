/*
 * Copies ranges out of the shared string and keeps no position, so reads may come in any order.
 */
#include "line_rwb.h"

#include <cstring>
#include <utility>

line_rwb::line_rwb(std::string name, std::shared_ptr<const std::string> line)
    : name_(std::move(name)), line_(std::move(line))
{
}

const char* line_rwb::name()
{
    return name_.c_str();
}

void line_rwb::prepare(int)
{
}

bool line_rwb::read(unsigned long long offset, void* buffer, unsigned int count)
{
    const unsigned long long length = line_->size();
    // Subtracting cannot wrap once offset <= length, while offset + count could. With length 10,
    // offset 8 allows 2 bytes.
    if (offset > length || count > length - offset)
        return false;
    std::memcpy(buffer, line_->data() + offset, count);
    return true;
}

unsigned long long line_rwb::size()
{
    return line_->size();
}

void line_rwb::destroy()
{
    delete this;
}
