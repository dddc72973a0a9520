/*
 * Turns the metadata texts found on physical volumes into volume groups whose logical volumes are
 * lists of byte ranges in the image. lvm_groups() parses each text, keeps the one with the highest
 * seqno for each group identifier, and gives it to a group_builder. The builder first places the
 * physical volumes in the image, then lays the segments of each visible logical volume over them.
 * A volume that cannot be mapped stays in the group with a refusal and no pieces.
 */
#include "lvm_group.h"

#include "lvm_text.h"
#include "safe_name.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The text counts extent_size and pe_start in these sectors: an extent_size of 8192 is 8192 * 512
// = 4194304 bytes.
constexpr unsigned long long sector = 512;
constexpr std::size_t max_segments = 1u << 16;

// Owns its section, because the parsed tree it came from ends with group_of().
struct described {
    lvm_section vg;
    long long seqno;
};

// The text writes identifiers in groups joined by dashes, while the label holds 32 bare
// characters; this makes the two comparable.
std::string without_dashes(const std::string& id)
{
    std::string out;
    for (const char c : id)
        if (c != '-')
            out.push_back(c);
    return out;
}

// The section of the volume group: the one top section that has physical volumes.
std::optional<described> group_of(const std::string& text)
{
    std::optional<lvm_section> top = parse_lvm_text(text);
    if (!top)
        return std::nullopt;
    for (lvm_section& vg : top->sections) {
        const std::optional<long long> seqno = vg.number("seqno");
        // build() and lvm_groups() dereference the physical_volumes section and the id without a
        // test, relying on this check.
        if (vg.section("physical_volumes") && vg.text("id") && seqno)
            return described{std::move(vg), *seqno};
    }
    return std::nullopt;
}

// False when the key is absent; values that are not text never match.
bool has_flag(const lvm_section& section, const char* key, const char* flag)
{
    const std::vector<lvm_value>* values = section.list(key);
    if (!values)
        return false;
    return std::any_of(values->begin(), values->end(),
                       [flag](const lvm_value& v) { return v.is_text && v.text == flag; });
}

// Where the extents of one physical volume of the group lie in the image.
struct extent_area {
    bool present = false;
    unsigned long long first = 0;  // the image offset of extent 0
    unsigned long long count = 0;  // extents
    unsigned long long end = 0;    // the end of the volume in the image
};

// Serves for one build() only, which moves group_ out. It keeps references to the physical volumes
// and the section, so both must outlive it.
class group_builder {
public:
    group_builder(const std::vector<lvm_physical>& physical, const lvm_section& vg)
        : physical_(physical), vg_(vg)
    {
    }

    std::optional<lvm_group> build()
    {
        const std::optional<long long> extent = vg_.number("extent_size");
        // The upper limit keeps the product below in range: 2^32 sectors of 512 bytes are 2^41
        // bytes.
        if (!extent || *extent <= 0 || *extent > (1ll << 32))
            return std::nullopt;
        extent_bytes_ = static_cast<unsigned long long>(*extent) * sector;
        group_.name = safe_name(vg_.name);
        group_.id = *vg_.text("id");
        // Has to come before any read_logical(), which finds the physical volumes through areas_.
        read_physical(*vg_.section("physical_volumes"));
        const lvm_section* logical = vg_.section("logical_volumes");
        if (!logical)
            return std::move(group_);
        // Gathered before the loop, since a store may stand in the text ahead of the snapshot
        // segment that names it.
        const std::vector<std::string> stores = snapshot_stores(*logical);
        for (const lvm_section& lv : logical->sections) {
            if (!has_flag(lv, "status", "VISIBLE"))
                continue;
            group_.volumes.push_back(read_logical(lv));
            // Its segments hold the changes of a snapshot, which are not the snapshot's bytes.
            if (std::find(stores.begin(), stores.end(), lv.name) != stores.end()) {
                // Only the pieces go; the name and size stay for the row that shows the refusal.
                group_.volumes.back().pieces.clear();
                group_.volumes.back().refusal = "a snapshot, which cannot be read here";
            }
        }
        return std::move(group_);
    }

private:
    // The volumes that hold the changes of a snapshot (named as its store by a snapshot segment).
    static std::vector<std::string> snapshot_stores(const lvm_section& logical)
    {
        std::vector<std::string> stores;
        for (const lvm_section& lv : logical.sections)
            for (const lvm_section& segment : lv.sections)
                if (const std::string* store = segment.text("cow_store");
                    store && segment.text("type") && *segment.text("type") == "snapshot")
                    stores.push_back(*store);
        return stores;
    }

    void read_physical(const lvm_section& list)
    {
        for (const lvm_section& pv : list.sections) {
            extent_area area;
            const std::string* id = pv.text("id");
            const auto pe_start = pv.number("pe_start"), pe_count = pv.number("pe_count");
            // Matched by identifier, not by a device path, which says nothing about where the
            // volume lies in an image.
            const auto member = id ? find_member(without_dashes(*id)) : std::nullopt;
            if (member && pe_start && pe_count && *pe_start >= 0 && *pe_count >= 0) {
                const lvm_physical& found = physical_[*member];
                area.end = found.start + found.length;
                unsigned long long offset = 0;
                // The extents must start within the volume. A pe_start of 2048 is 1048576 bytes,
                // so a volume at 1048576 has extent 0 at 2097152.
                area.present =
                    !__builtin_mul_overflow(static_cast<unsigned long long>(*pe_start), sector,
                                            &offset) &&
                    offset <= found.length &&
                    !__builtin_add_overflow(found.start, offset, &area.first);
                area.count = static_cast<unsigned long long>(*pe_count);
                if (area.present) {
                    // Both lists grow together, so the same index in data and members means the
                    // same physical volume.
                    group_.members.push_back(*member);
                    group_.data.emplace_back(area.first, area.end);
                }
            }
            // Keyed by the section's name, which the stripes use. An absent volume is entered too,
            // with present false; of two sections with the same name the first stays.
            areas_.emplace(pv.name, area);
        }
    }
    std::optional<std::size_t> find_member(const std::string& id) const
    {
        // If two physical volumes carry the same identifier, as copies do, the one added first is
        // taken.
        for (std::size_t i = 0; i < physical_.size(); ++i)
            if (physical_[i].label.id == id)
                return i;
        return std::nullopt;
    }

    lvm_logical read_logical(const lvm_section& lv)
    {
        lvm_logical volume;
        volume.name = safe_name(lv.name);
        std::vector<std::pair<unsigned long long, const lvm_section*>> segments;
        for (const lvm_section& segment : lv.sections) {
            const auto start = segment.number("start_extent");
            // Returns before any segment is laid out, so the size stays 0.
            if (!start || *start < 0 || segments.size() == max_segments) {
                volume.refusal = "its segments cannot be read";
                return volume;
            }
            segments.emplace_back(static_cast<unsigned long long>(*start), &segment);
        }
        // The text need not list segments in logical order, and the check for gaps below depends
        // on it.
        std::sort(segments.begin(), segments.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // The extent at which the next segment must start. After a segment of 10 extents from 0 it
        // is 10, so a start of 12 (a gap) or 8 (an overlap) refuses the volume.
        unsigned long long next = 0;
        for (const auto& [start, segment] : segments) {
            if (start != next) {
                volume.refusal = "its segments do not fit together";
                break;
            }
            if (!add_segment(*segment, volume, next))
                break;
        }
        // Pieces gathered before the refusal are dropped, so a volume is mapped whole or not at
        // all.
        if (!volume.refusal.empty())
            volume.pieces.clear();
        // After a refusal this covers the extents only as far as the walk came.
        volume.size = extents_size(next);
        return volume;
    }
    unsigned long long extents_size(unsigned long long extents) const
    {
        unsigned long long bytes = 0;
        // A size that does not fit in 64 bits becomes 0.
        return __builtin_mul_overflow(extents, extent_bytes_, &bytes) ? 0 : bytes;
    }

    // Adds the segment's pieces and moves next past its extents; false with the volume's
    // refusal set when it is not a linear stretch of a physical volume in this image.
    bool add_segment(const lvm_section& segment, lvm_logical& volume, unsigned long long& next)
    {
        const auto count = segment.number("extent_count");
        const std::string* type = segment.text("type");
        if (!count || *count <= 0 || !type) {
            volume.refusal = "its segments cannot be read";
            return false;
        }
        const unsigned long long extents = static_cast<unsigned long long>(*count);
        volume.refusal = refusal_of(segment, *type);
        if (!volume.refusal.empty()) {
            // Counted although refused, so that the size shown with the refusal includes this
            // segment.
            next += extents;
            return false;
        }
        // An empty refusal guarantees a list of exactly two values, a text and a number, so both
        // indexes are valid.
        const std::vector<lvm_value>& stripe = *segment.list("stripes");
        const auto area = areas_.find(stripe[0].text);
        if (area == areas_.end() || !area->second.present) {
            volume.refusal = "it lies on a physical volume that is not in this image";
            return false;
        }
        const unsigned long long first = static_cast<unsigned long long>(stripe[1].number);
        unsigned long long logical = 0, length = 0, offset = 0, outer = 0, end_extent = 0,
                           end = 0;
        // The image supplies these numbers, so each step is checked for overflow. With extents of
        // 4194304 bytes, extent 0 at 2097152, first 10 and a count of 5, outer is 44040192 and end
        // is 65011712. next is advanced last, once the other checks have passed.
        if (stripe[1].number < 0 || __builtin_add_overflow(first, extents, &end_extent) ||
            end_extent > area->second.count ||
            __builtin_mul_overflow(next, extent_bytes_, &logical) ||
            __builtin_mul_overflow(extents, extent_bytes_, &length) ||
            __builtin_mul_overflow(first, extent_bytes_, &offset) ||
            __builtin_add_overflow(area->second.first, offset, &outer) ||
            __builtin_add_overflow(outer, length, &end) || end > area->second.end ||
            __builtin_add_overflow(next, extents, &next)) {
            volume.refusal = "its extents lie outside its physical volume";
            return false;
        }
        volume.pieces.push_back({logical, length, outer});
        return true;
    }

    // Empty for a linear segment, whose one stripe names a physical volume and an extent.
    static std::string refusal_of(const lvm_section& segment, const std::string& type)
    {
        // LVM2 writes a linear segment as striped with a stripe_count of 1. A missing stripe_count
        // compares unequal to 1 and is refused.
        if (type == "striped") {
            const std::vector<lvm_value>* stripe = segment.list("stripes");
            if (segment.number("stripe_count") == 1 && stripe && stripe->size() == 2 &&
                (*stripe)[0].is_text && !(*stripe)[1].is_text)
                return {};
            return "striped, which cannot be read here";
        }
        // The prefix takes in all RAID levels, such as raid1 and raid10; below, "thin" likewise
        // covers thin-pool.
        if (type == "mirror" || type.compare(0, 4, "raid") == 0)
            return "mirrored or RAID (" + safe_name(type) + "), which cannot be read here";
        if (type.compare(0, 4, "thin") == 0)
            return "thin, which cannot be read here";
        if (type.compare(0, 5, "cache") == 0 || type == "writecache")
            return "cached, which cannot be read here";
        return "of the kind " + safe_name(type) + ", which cannot be read here";
    }

    const std::vector<lvm_physical>& physical_;
    const lvm_section& vg_;
    unsigned long long extent_bytes_ = 0;
    std::map<std::string, extent_area> areas_;
    lvm_group group_;
};

} // namespace

std::vector<lvm_group> lvm_groups(const std::vector<lvm_physical>& physical)
{
    // The newest text of each group, by its identifier.
    std::map<std::string, described> newest;
    for (const lvm_physical& pv : physical)
        for (const std::string& text : pv.label.metadata)
            if (std::optional<described> group = group_of(text)) {
                // A copy, because the section that owns the text is moved from below.
                const std::string id = *group->vg.text("id");
                auto known = newest.find(id);
                if (known == newest.end())
                    newest.emplace(id, std::move(*group));
                else if (group->seqno > known->second.seqno)
                    known->second = std::move(*group);
            }
    std::vector<lvm_group> groups;
    // The map orders groups by identifier, so their indexes do not depend on the order of the
    // partitions. A group that build() rejects is left out.
    for (const auto& [id, group] : newest)
        if (std::optional<lvm_group> built = group_builder(physical, group.vg).build())
            groups.push_back(std::move(*built));
    return groups;
}
