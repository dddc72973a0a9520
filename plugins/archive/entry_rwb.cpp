#include "entry_rwb.h"

#include <algorithm>
#include <vector>

namespace {

// A copy of at least this size says in the log that it runs, and then how far it has come at
// every step.
constexpr unsigned long long traced_copy = 64ull << 20;
constexpr unsigned long long traced_step = 1ull << 30;

} // namespace

entry_rwb::entry_rwb(std::shared_ptr<archive_session> session, long ordinal,
                     unsigned long long size, std::string name)
    : session_(std::move(session)), entry_{ordinal, size, std::move(name)}
{
}

const char* entry_rwb::name()
{
    return entry_.name.c_str();
}

void entry_rwb::prepare(int)
{
}

bool entry_rwb::read(unsigned long long offset, void* buffer, unsigned int count)
{
    if (offset > entry_.size || count > entry_.size - offset) {
        session_->trace("cannot read " + entry_.name + ": the range lies beyond its " +
                        std::to_string(entry_.size) + " bytes");
        return false;
    }
    if (count == 0)
        return true;
    if (!spool_ && session_->reads_on_at(entry_, offset))
        return session_->read(entry_, offset, buffer, count);
    if (!spool_ && (spool_failed_ || !fill_spool()))
        return false;
    return spool_->read(offset, buffer, count);
}

unsigned long long entry_rwb::size()
{
    return entry_.size;
}

void entry_rwb::destroy()
{
    delete this;
}

// Tried once: a copy that failed would fail again, and a reader that seeks asks many times.
bool entry_rwb::fill_spool()
{
    spool_failed_ = true;
    auto spool = std::make_unique<spool_file>();
    std::string why;
    if (!spool->create(entry_.size, why)) {
        session_->trace("cannot read " + entry_.name + " out of order: " + why);
        return false;
    }
    const unsigned long long size = entry_.size;
    if (size >= traced_copy)
        session_->trace("copying " + entry_.name + " (" + std::to_string(size) +
                        " bytes) to a temporary file in " + spool_file::folder() +
                        " to read it out of order");
    std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min<unsigned long long>(size, 1u << 20)));
    for (unsigned long long done = 0; done < size;) {
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(chunk.size(), size - done));
        if (!session_->read(entry_, done, chunk.data(), count))
            return false;
        if (!spool->write(done, chunk.data(), count, why)) {
            session_->trace("cannot read " + entry_.name + " out of order: " + why);
            return false;
        }
        done += count;
        if (size >= traced_copy && (done % traced_step == 0 || done == size))
            session_->trace(entry_.name + ": " + std::to_string(done) + " of " +
                            std::to_string(size) + " bytes copied");
    }
    spool_ = std::move(spool);
    spool_failed_ = false;
    return true;
}
