#include "volume_listing.h"

#include "apfs_pool.h"
#include "file_system.h"
#include "lvm_disk.h"
#include "partition_item.h"
#include "safe_name.h"
#include "size_text.h"
#include "volume_lock.h"

#include <algorithm>
#include <string>

namespace {

// More partitions than Linux supports on one disk. Looking for a file system costs TSK a few
// milliseconds on a partition without one (it measures the entropy of the bytes there), which a
// table of thousands of entries would multiply into minutes: partitions after these are listed as
// files, which are read as images of their own when they are entered.
constexpr std::size_t probed_partitions = 256;

// Numbers partitions as a person knows them: by their place among the allocated partitions of the
// listing, from 1; on DOS the primary partitions by their slot in the table and the logical ones
// from 5 in the order of the listing, as Linux names them. (TSK keeps the slot and the number of
// the extended table in 8 bits, which wrap in a large table.)
class partition_numbers {
public:
    std::string next(const TSK_VS_PART_INFO& part)
    {
        if (!(part.vs->vstype & TSK_VS_TYPE_DOS))
            return std::to_string(++allocated_);
        if (part.table_num > 0)
            return std::to_string(5 + logical_++);
        return std::to_string(part.slot_num + 1);
    }

private:
    unsigned long allocated_ = 0;
    unsigned long logical_ = 0;
};

std::string unallocated_index(const TSK_VS_PART_INFO& part)
{
    return "Unallocated " + std::to_string(part.start) + "-" +
           std::to_string(part.start + part.len - 1);
}

qv::item* unallocated_item(const std::shared_ptr<tsk_image>& image, const TSK_VS_PART_INFO& part,
                           unsigned long long start, unsigned long long length)
{
    const std::string index = unallocated_index(part);
    return new partition_item(image, nullptr, start, length,
                              index + " (" + size_text(length) + ")", index);
}

// The partition, as a folder when probe is set and TSK reads its file system, an APFS
// container or an LVM2 physical volume (added to lvm) there. An encrypted volume is a file,
// named with its kind, that asks for its password when it is entered (an open runs on the worker
// thread, where unlocking may take its time).
qv::item* allocated_item(const std::shared_ptr<tsk_image>& image, const TSK_VS_PART_INFO& part,
                         unsigned long long start, unsigned long long length,
                         const std::string& index, bool probe, lvm_disk& lvm)
{
    std::shared_ptr<file_system> fs = probe ? file_system::open(image, start) : nullptr;
    if (!fs)
        tsk_error_reset();
    std::string description =
        part.desc && *part.desc ? safe_name(part.desc) : std::string("partition");
    std::shared_ptr<const folder_source> pool;
    if (probe && !fs) {
        pool = open_pool(image, start).volumes;
        if (const lock_kind lock = lock_at(*image, start).kind; lock != lock_kind::none)
            description += std::string(", ") + name_of(lock);
    }
    if (probe && !fs && !pool && lvm.add(start, length)) {
        pool = lvm.folder_of(image);
        description += ", LVM2 physical volume";
    }
    const std::string name = index + " " + description + " (" + size_text(length) + ")";
    if (pool)
        return new partition_item(image, start, length, name, index, std::move(pool));
    return new partition_item(image, std::move(fs), start, length, name, index);
}

// TSK refuses a whole table whose partition starts past the end of the image, and detection
// says nothing about it: asked for each table type again, it tells why.
void trace_refused_table(const tsk_image& image)
{
    for (const TSK_VS_TYPE_ENUM type : {TSK_VS_TYPE_DOS, TSK_VS_TYPE_GPT}) {
        tsk_error_reset();
        if (TSK_VS_INFO* vs = tsk_vs_open(image.info(), 0, type))
            tsk_vs_close(vs);
        else if (tsk_error_get_errno() == TSK_ERR_VS_BLK_NUM)
            image.trace_tsk_error("the partition table points past the end of the image");
    }
    tsk_error_reset();
}

// A GPT disk carries a protective MBR too. Detection opens both tables, keeps the GPT one and
// leaks what it read of the other, so the GPT is asked for first; a hybrid disk is read by its
// GPT, as detection would.
TSK_VS_INFO* open_volume_system(const tsk_image& image)
{
    if (TSK_VS_INFO* gpt = tsk_vs_open(image.info(), 0, TSK_VS_TYPE_GPT))
        return gpt;
    tsk_error_reset();
    return tsk_vs_open(image.info(), 0, TSK_VS_TYPE_DETECT);
}

} // namespace

volume_listing list_volumes(const std::shared_ptr<tsk_image>& image)
{
    volume_listing listing;
    TSK_VS_INFO* vs = open_volume_system(*image);
    if (!vs) {
        trace_refused_table(*image);
        return listing;
    }
    partition_numbers numbers;
    std::size_t probed = 0;
    const auto lvm = std::make_shared<lvm_disk>(image);
    for (const TSK_VS_PART_INFO* part = vs->part_list; part; part = part->next) {
        if (part->len == 0)
            continue;
        unsigned long long start = 0, length = 0, end = 0;
        if (__builtin_mul_overflow(part->start, vs->block_size, &start) ||
            __builtin_mul_overflow(part->len, vs->block_size, &length) ||
            __builtin_add_overflow(start, length, &end)) {
            if (!(part->flags & TSK_VS_PART_FLAG_META))
                image->trace("partition table entry " + std::to_string(part->addr) +
                             " is out of range");
            continue;
        }
        // The tables are no contents: a backup table past a cut image's end asks for nothing.
        if (part->flags & TSK_VS_PART_FLAG_META) {
            if (start < image->size())
                listing.places.push_back({start, std::min(length, image->size() - start),
                                          std::string(), volume_place::content::metadata});
            continue;
        }
        listing.end = std::max(listing.end, end);
        if (start >= image->size()) {
            image->trace("partition " + std::to_string(part->addr) +
                         " starts past the end of the image");
            continue;
        }
        length = std::min(length, image->size() - start);
        if (part->flags & TSK_VS_PART_FLAG_UNALLOC) {
            listing.items.push_back(unallocated_item(image, *part, start, length));
            listing.places.push_back({start, length, '/' + unallocated_index(*part),
                                      volume_place::content::unallocated});
            continue;
        }
        const std::string index = numbers.next(*part);
        if (probed == probed_partitions)
            image->trace("the partition table has more than " +
                         std::to_string(probed_partitions) +
                         " partitions; those after them are listed as files, whose file systems "
                         "are read when they are entered");
        const std::size_t volumes = lvm->size();
        qv::item* item = allocated_item(image, *part, start, length, index,
                                        probed++ < probed_partitions, *lvm);
        listing.items.push_back(item);
        if (lvm->size() > volumes)
            listing.places.push_back(
                {start, length, '/' + index, volume_place::content::nested, lvm});
        else
            listing.places.push_back({start, length, '/' + index,
                                      item->is_folder() ? volume_place::content::file_system
                                                        : volume_place::content::raw});
    }
    tsk_vs_close(vs);
    return listing;
}
