#include "unbacked_qcow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Where every version of the header keeps the backing file's name: its offset in the file (eight
// bytes) and its length (four).
constexpr unsigned long long backing_start = 8;
constexpr unsigned long long backing_end = 20;

class unbacked_rwb final : public qv::rwb {
public:
    explicit unbacked_rwb(block_ptr qcow) : qcow_(std::move(qcow)), name_(qcow_->name()) {}

    const char* name() override { return name_.c_str(); }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        if (!qcow_->read(offset, buffer, count))
            return false;
        const unsigned long long from = std::max(offset, backing_start);
        const unsigned long long to = std::min(offset + count, backing_end);
        if (from < to)
            std::memset(static_cast<char*>(buffer) + (from - offset), 0, to - from);
        return true;
    }
    unsigned long long size() override { return qcow_->size(); }
    void destroy() override { delete this; }

private:
    ~unbacked_rwb() = default;

    block_ptr qcow_;
    std::string name_;
};

} // namespace

block_ptr without_backing_file(block_ptr qcow)
{
    return block_ptr(new unbacked_rwb(std::move(qcow)));
}
