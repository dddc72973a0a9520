/*
 * Serves ranges of one entry's data, where read() checks the range and then picks the session or
 * the spool by comparing the offset with the end of the last read in order.
 */
#include "entry_rwb.h"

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
    // Subtracting, once offset is known to fit, avoids an overflowing sum: with size 100 and
    // offset 90, count 10 passes and 11 fails.
    if (offset > entry_.size || count > entry_.size - offset) {
        session_->trace("cannot read " + entry_.name + ": the range lies beyond its " +
                        std::to_string(entry_.size) + " bytes");
        return false;
    }
    if (count == 0)
        return true;
    if (!spool_ && !spool_failed_ && (offset == 0 || offset >= next_))
        return read_in_order(offset, buffer, count);
    return read_spooled(offset, buffer, count);
}

unsigned long long entry_rwb::size()
{
    return entry_.size;
}

void entry_rwb::destroy()
{
    delete this;
}

bool entry_rwb::read_in_order(unsigned long long offset, void* buffer, unsigned int count)
{
    if (!session_->read(entry_, offset, buffer, count))
        return false;
    next_ = offset + count;
    return true;
}

// Tried once: a spool that failed would fail again, and a reader that seeks asks many times.
bool entry_rwb::read_spooled(unsigned long long offset, void* buffer, unsigned int count)
{
    if (!spool_ && !spool_failed_) {
        // The spool refers to session_ and entry_, which are declared before it and so destroyed
        // after it.
        spool_ = std::make_unique<entry_spool>(*session_, entry_);
        if (!spool_->create())
            spool_.reset();
    }
    if (spool_ && spool_->read(offset, buffer, count))
        return true;
    // A failed read from a working spool also ends here, and from then on even offset 0 fails.
    spool_.reset();
    spool_failed_ = true;
    return false;
}
