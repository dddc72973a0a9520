#include "volume_listing.h"

#include "file_system.h"
#include "partition_item.h"
#include "safe_name.h"
#include "size_text.h"

#include <algorithm>
#include <string>

namespace {

// The number that a person knows the partition by: its slot in the table, from 1; on DOS the
// logical partitions of the extended tables count from 5, as Linux names them.
std::string partition_number(const TSK_VS_PART_INFO& part)
{
    const int table = part.table_num;
    const int slot = part.slot_num;
    if ((part.vs->vstype & TSK_VS_TYPE_DOS) && table > 0)
        return std::to_string(4 + table);
    return std::to_string(slot + 1);
}

qv::item* make_item(const std::shared_ptr<tsk_image>& image, const TSK_VS_PART_INFO& part,
                    unsigned long long start, unsigned long long length)
{
    if (part.flags & TSK_VS_PART_FLAG_UNALLOC) {
        const std::string index = "Unallocated " + std::to_string(part.start) + "-" +
                                  std::to_string(part.start + part.len - 1);
        return new partition_item(image, nullptr, start, length,
                                  index + " (" + size_text(length) + ")", index);
    }
    std::shared_ptr<file_system> fs = file_system::open(image, start);
    if (!fs)
        tsk_error_reset();
    const std::string index = partition_number(part);
    const std::string description =
        part.desc && *part.desc ? safe_name(part.desc) : std::string("partition");
    return new partition_item(image, std::move(fs), start, length,
                              index + " " + description + " (" + size_text(length) + ")", index);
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
    for (TSK_PNUM_T i = 0; i < vs->part_count; ++i) {
        const TSK_VS_PART_INFO* part = tsk_vs_part_get(vs, i);
        if (!part || (part->flags & TSK_VS_PART_FLAG_META) || part->len == 0)
            continue;
        unsigned long long start = 0, length = 0, end = 0;
        if (__builtin_mul_overflow(part->start, vs->block_size, &start) ||
            __builtin_mul_overflow(part->len, vs->block_size, &length) ||
            __builtin_add_overflow(start, length, &end)) {
            image->trace("partition table entry " + std::to_string(i) + " is out of range");
            continue;
        }
        listing.end = std::max(listing.end, end);
        if (start >= image->size()) {
            image->trace("partition " + std::to_string(i) + " starts past the end of the image");
            continue;
        }
        length = std::min(length, image->size() - start);
        listing.items.push_back(make_item(image, *part, start, length));
    }
    tsk_vs_close(vs);
    return listing;
}
