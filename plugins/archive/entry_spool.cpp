#include "entry_spool.h"

#include <algorithm>

namespace {

// A spool of an entry of at least this size says in the log that it is made, and then how far it
// has come at every step.
constexpr unsigned long long traced_size = 64ull << 20;
constexpr unsigned long long traced_step = 1ull << 30;
constexpr unsigned long long chunk_bytes = 1ull << 20;

} // namespace

entry_spool::entry_spool(archive_session& session, const entry_data& entry)
    : session_(session), entry_(entry)
{
}

bool entry_spool::create()
{
    std::string why;
    if (!file_.create(entry_.size, why)) {
        session_.trace("cannot read " + entry_.name + " out of order: " + why);
        return false;
    }
    if (entry_.size >= traced_size)
        session_.trace("copying " + entry_.name + " (" + std::to_string(entry_.size) +
                       " bytes) to a temporary file in " + spool_file::folder() +
                       " as far as it is read out of order");
    return true;
}

bool entry_spool::read(unsigned long long offset, void* buffer, unsigned int count)
{
    return fill_to(offset + count) && file_.read(offset, buffer, count);
}

// Goes on from where the archive's pass stands when no other read has moved it.
bool entry_spool::fill_to(unsigned long long end)
{
    const unsigned long long before = filled_;
    if (chunk_.empty() && filled_ < end)
        chunk_.resize(static_cast<std::size_t>(std::min(chunk_bytes, entry_.size)));
    while (filled_ < end) {
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(chunk_.size(), end - filled_));
        if (!session_.read(entry_, filled_, chunk_.data(), count))
            return false;
        std::string why;
        if (!file_.write(filled_, chunk_.data(), count, why)) {
            session_.trace("cannot read " + entry_.name + " out of order: " + why);
            return false;
        }
        filled_ += count;
    }
    trace_progress(before);
    return true;
}

void entry_spool::trace_progress(unsigned long long before) const
{
    if (entry_.size < traced_size || filled_ == before)
        return;
    if (filled_ / traced_step != before / traced_step || filled_ == entry_.size)
        session_.trace(entry_.name + ": " + std::to_string(filled_) + " of " +
                       std::to_string(entry_.size) + " bytes copied");
}
