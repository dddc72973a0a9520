#include "qv/widget/export/export_count.h"

#include "diagnostics/errors.h"
#include "threading/cancel_token.h"

#include <chrono>
#include <exception>
#include <memory>

namespace {

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

// A listing of this many entries is what a large archive has; the export of more shows what it
// has done so far instead of a bar.
constexpr std::uint64_t counted_entries = 200000;
constexpr std::chrono::seconds counting_time(2);
constexpr unsigned long long no_size = ~0ull;

class counter {
public:
    explicit counter(const cancel_token& cancel)
        : cancel_(cancel), deadline_(std::chrono::steady_clock::now() + counting_time)
    {
    }

    // False once the total cannot be known.
    bool count(qv::item& item)
    {
        if (cancel_.is_cancelled())
            throw cancelled();
        if (++entries_ > counted_entries || std::chrono::steady_clock::now() > deadline_)
            return false;
        if (!item.is_folder() || owned<qv::enumerator<qv::rwb>>(item.rwbs()))
            return count_file(item);
        ++total_.folders;
        const owned<qv::enumerator<qv::item>> children(item.children());
        if (!children)
            return true;
        while (qv::item* next = children->next()) {
            const owned<qv::item> child(next);
            if (!count(*child))
                return false;
        }
        return true;
    }

    const export_tally& total() const { return total_; }

private:
    bool count_file(qv::item& item)
    {
        const unsigned long long size = item.size();
        if (size == no_size)
            return false;
        total_.file_written(size);
        return true;
    }

    const cancel_token& cancel_;
    const std::chrono::steady_clock::time_point deadline_;
    std::uint64_t entries_ = 0;
    export_tally total_;
};

} // namespace

std::optional<export_tally> count_export(const QList<qv::item*>& items, const cancel_token& cancel)
{
    counter counting(cancel);
    try {
        for (qv::item* item : items) {
            if (!counting.count(*item))
                return std::nullopt;
        }
    } catch (const std::exception&) {
        // The export itself meets the failure and reports it.
        return std::nullopt;
    }
    return counting.total();
}
