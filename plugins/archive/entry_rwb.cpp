/*
 * Serves ranges of one entry from two sources: the session's forward pass while a request
 * continues it, and a private spool once one does not. fill_spool copies the entry from offset 0
 * through the same session, and afterwards read takes its data from the spool alone.
 */
#include "entry_rwb.h"

#include <algorithm>
#include <vector>

entry_rwb::entry_rwb(std::shared_ptr<archive_session> session, long ordinal,
                     unsigned long long size, std::string name)
    : session_(std::move(session)), ordinal_(ordinal), size_(size), name_(std::move(name))
{
}

const char* entry_rwb::name()
{
    return name_.c_str();
}

void entry_rwb::prepare(int)
{
}

bool entry_rwb::read(unsigned long long offset, void* buffer, unsigned int count)
{
    // Written as a subtraction because offset + count could overflow; the first test keeps size_ -
    // offset from wrapping. With size_ 100, offset 90 and count 20, 20 > 10 refuses the read.
    if (offset > size_ || count > size_ - offset) {
        session_->trace("cannot read " + name_ + ": the range lies beyond its " +
                        std::to_string(size_) + " bytes");
        return false;
    }
    if (count == 0)
        return true;
    if (!spool_ && session_->reads_on_at(ordinal_, offset))
        return session_->read(ordinal_, offset, buffer, count);
    if (!spool_ && !fill_spool())
        return false;
    return spool_->read(offset, buffer, count);
}

unsigned long long entry_rwb::size()
{
    return size_;
}

void entry_rwb::destroy()
{
    delete this;
}

bool entry_rwb::fill_spool()
{
    if (size_ > spool_file::max_bytes) {
        session_->trace("cannot read " + name_ + " out of order: it is larger than " +
                        std::to_string(spool_file::max_bytes) + " bytes");
        return false;
    }
    auto spool = std::make_unique<spool_file>();
    std::string why;
    if (!spool->create(why)) {
        session_->trace("cannot read " + name_ + " out of order: " + why);
        return false;
    }
    std::vector<unsigned char> chunk(static_cast<std::size_t>(std::min<unsigned long long>(size_, 1u << 20)));
    for (unsigned long long done = 0; done < size_;) {
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(chunk.size(), size_ - done));
        if (!session_->read(ordinal_, done, chunk.data(), count))
            return false;
        if (!spool->write(done, chunk.data(), count)) {
            session_->trace("cannot read " + name_ + " out of order: the temporary file is full");
            return false;
        }
        done += count;
    }
    // Set only after the last chunk: a copy that fails halfway is dropped with its file, and a
    // later read out of order starts a new one.
    spool_ = std::move(spool);
    return true;
}
