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

    // The volume called name beside the opened one.
    volume beside(const std::string& name) const { return usable(info_.find_rwbs(name.c_str())); }
    // The volume that the user picks when asked for name.
    volume asked_for(const std::string& name) const
    {
        return cb_ ? usable(cb_->browse(name.c_str())) : nullptr;
    }
    volume beside_or_asked_for(const std::string& name) const
    {
        volume found = beside(name);
        return found ? found : asked_for(name);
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

// Whether the first volume is one of a set: RAR says so in its main header, 7z by a length
// beyond the first volume's.
bool begins_set(volume_format format, qv::rwb& first)
{
    if (format == volume_format::rar)
        return rar_volume_kind(first) == next_volume::follows;
    const std::optional<unsigned long long> length = seven_zip_length(first);
    return length && *length > first.size();
}

// What the volumes so far say of the next: RAR reads it from the last one's end header, 7z
// from the archive's length in the first one's start header.
next_volume after(volume_format format, const std::vector<volume>& volumes)
{
    if (format == volume_format::rar)
        return after_rar_volume(*volumes.back());
    const std::optional<unsigned long long> length = seven_zip_length(*volumes.front());
    return joined_size(volumes) < length.value_or(0) ? next_volume::follows : next_volume::last;
}

// RAR and 7z: the volumes beside the first, one after the other; where the next is not beside,
// the headers say whether it must come (and it is asked for) or the set is whole. Only then is
// the last volume's end read: inside a compressed archive that reads the volume through.
std::optional<volume_set> gather_in_order(const volume_name& names, const volume& opened,
                                          const volume_finder& finder)
{
    if (!begins_set(names.format(), *opened))
        return std::nullopt;
    volume_set set{{opened}, {}};
    while (set.volumes.size() < max_volumes) {
        const std::string name = names.at(set.volumes.size());
        volume found = finder.beside(name);
        if (!found && after(names.format(), set.volumes) == next_volume::follows) {
            found = finder.asked_for(name);
            if (!found)
                set.missing = name;
        }
        if (!found)
            break;
        set.volumes.push_back(std::move(found));
    }
    return set;
}

// Split zip: the last volume (.zip) holds the number of the volumes before it (.z01 to .zNN).
// A .zip without .z01 beside it is no split zip.
std::optional<volume_set> gather_zip(const volume_name& names, const volume& opened,
                                     const volume_finder& finder)
{
    if (!names.opened_last() && !begins_split_zip(*opened))
        return std::nullopt;
    if (names.opened_last() && !finder.beside(names.at(0)))
        return std::nullopt;
    volume last = names.opened_last() ? opened : finder.beside_or_asked_for(names.last_zip_volume());
    if (!last)
        return volume_set{{opened}, names.last_zip_volume()};
    const std::optional<unsigned long> disk = zip_last_disk(*last);
    if (!disk || *disk == 0 || *disk >= max_volumes)
        return std::nullopt;
    volume_set set;
    for (std::size_t index = 0; index < *disk; ++index) {
        const std::string name = names.at(index);
        volume found = index == 0 && !names.opened_last() ? opened : finder.beside_or_asked_for(name);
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
