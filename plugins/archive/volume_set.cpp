#include "volume_set.h"

#include "volume_headers.h"
#include "volume_name.h"

#include <numeric>

namespace {

// More volumes than any set has: a bound on the look-ups and questions.
constexpr std::size_t max_volumes = 900;

using volume = std::shared_ptr<qv::rwb>;

class volume_finder {
public:
    volume_finder(qv::open_info& info, qv::callbacks* cb) : info_(info), cb_(cb) {}

    // The volume called name beside the opened one; else, where ask, the one the user picks.
    volume find(const std::string& name, bool ask) const
    {
        if (volume found = usable(info_.find_rwbs(name.c_str())))
            return found;
        return ask && cb_ ? usable(cb_->browse(name.c_str())) : nullptr;
    }

private:
    static volume usable(qv::enumerator<qv::rwb>* blocks)
    {
        if (!blocks)
            return nullptr;
        qv::rwb* first = blocks->next();
        blocks->destroy();
        if (first && first->size() != qv::no_size)
            return volume(first, [](qv::rwb* block) { block->destroy(); });
        if (first)
            first->destroy();
        return nullptr;
    }

    qv::open_info& info_;
    qv::callbacks* cb_;
};

unsigned long long joined_size(const std::vector<volume>& volumes)
{
    return std::accumulate(volumes.begin(), volumes.end(), 0ull,
                           [](unsigned long long sum, const volume& v) { return sum + v->size(); });
}

// What the volumes so far say of the next: RAR reads it from the last one's end header, 7z
// from the archive's length in the first one's start header.
next_volume after(volume_format format, const std::vector<volume>& volumes)
{
    if (format == volume_format::rar)
        return after_rar_volume(*volumes.back());
    const std::optional<unsigned long long> length = seven_zip_length(*volumes.front());
    if (!length)
        return next_volume::foreign;
    return joined_size(volumes) < *length ? next_volume::follows : next_volume::last;
}

// RAR and 7z: the volumes one after the other until the headers say that the last has come.
// Where they cannot say, the volumes found beside are taken and none is asked for.
std::optional<volume_set> gather_in_order(const volume_name& names, const volume& opened,
                                          const volume_finder& finder)
{
    volume_set set{{opened}, {}};
    while (set.volumes.size() < max_volumes) {
        const next_volume next = after(names.format(), set.volumes);
        if (next == next_volume::foreign || next == next_volume::last)
            break;
        const std::string name = names.at(set.volumes.size());
        volume found = finder.find(name, next == next_volume::follows);
        if (!found) {
            if (next == next_volume::follows)
                set.missing = name;
            break;
        }
        set.volumes.push_back(std::move(found));
    }
    if (set.volumes.size() == 1 && set.missing.empty())
        return std::nullopt;
    return set;
}

// Split zip: the last volume (.zip) holds the number of the volumes before it (.z01 to .zNN).
// A .zip without .z01 beside it is no split zip.
std::optional<volume_set> gather_zip(const volume_name& names, const volume& opened,
                                     const volume_finder& finder)
{
    if (!names.opened_last() && !begins_split_zip(*opened))
        return std::nullopt;
    if (names.opened_last() && !finder.find(names.at(0), false))
        return std::nullopt;
    volume last = names.opened_last() ? opened : finder.find(names.last_zip_volume(), true);
    if (!last)
        return volume_set{{opened}, names.last_zip_volume()};
    const std::optional<unsigned long> disk = zip_last_disk(*last);
    if (!disk || *disk == 0 || *disk >= max_volumes)
        return std::nullopt;
    volume_set set;
    for (std::size_t index = 0; index < *disk; ++index) {
        const std::string name = names.at(index);
        volume found = index == 0 && !names.opened_last() ? opened : finder.find(name, true);
        if (!found) {
            set.missing = name;
            break;
        }
        set.volumes.push_back(std::move(found));
    }
    // Without one of its volumes the others do not join into one zip: the opened one is read
    // alone, as far as it goes.
    if (!set.missing.empty())
        set.volumes = {opened};
    else
        set.volumes.push_back(std::move(last));
    return set;
}

} // namespace

std::optional<volume_set> gather_volumes(const volume& opened, qv::open_info& info,
                                         qv::callbacks* cb)
{
    const char* name = opened->name();
    const std::optional<volume_name> names = volume_name::parse(name ? name : "");
    if (!names)
        return std::nullopt;
    const volume_finder finder(info, cb);
    if (names->format() == volume_format::zip)
        return gather_zip(*names, opened, finder);
    return gather_in_order(*names, opened, finder);
}
