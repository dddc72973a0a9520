#include "open_archive.h"

#include "archive_session.h"
#include "entry_item.h"
#include "entry_listing.h"
#include "format_bid.h"
#include "joined_block.h"
#include "signature.h"
#include "volume_set.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The item's first readable block, shared; null when it has none.
std::shared_ptr<qv::rwb> first_block(qv::open_info& info)
{
    qv::enumerator<qv::rwb>* raw = info.rwbs();
    if (!raw)
        return nullptr;
    const qv::destroyable_ptr<qv::enumerator<qv::rwb>> blocks(raw);
    qv::rwb* block = blocks->next();
    if (!block)
        return nullptr;
    return std::shared_ptr<qv::rwb>(block, [](qv::rwb* b) { b->destroy(); });
}

// A disk image goes on to the disk plug-in, zero blocks to whichever plug-in wants them;
// anything else is libarchive's to bid on.
bool libarchive_reads(const std::shared_ptr<qv::rwb>& block, unsigned long long size)
{
    std::vector<unsigned char> head(std::min<unsigned long long>(size, signature_bytes));
    return block->read(0, head.data(), static_cast<unsigned int>(head.size())) &&
           !looks_like_disk_image(head.data(), head.size()) &&
           !begins_with_tar_end(head.data(), head.size()) && libarchive_bids(block, size);
}

// Says in words which volume of the set is missing: libarchive reads the volumes it is given as
// if they were all, and lists the files of a missing one as whole.
void warn_of_missing_volume(const std::string& first, const std::string& missing, qv::callbacks* cb)
{
    if (!cb)
        return;
    const std::string text = "The volume " + missing + " of the multi-volume archive " + first +
        " is neither beside it nor was it picked. Its files, and the files that continue in it,"
        " cannot be read; the others are shown.";
    cb->trace(("archive: " + text + "\n").c_str());
    cb->ask_ok_cancel(text.c_str());
}

// The block that the archive is read from: a multi-volume archive's volumes joined, else the
// item's own block. recognised is set when the volumes' own headers showed the format.
std::shared_ptr<qv::rwb> archive_block(std::shared_ptr<qv::rwb> block, qv::open_info& info,
                                       qv::callbacks* cb, bool& recognised)
{
    std::optional<volume_set> set = gather_volumes(block, info, cb);
    recognised = set.has_value();
    if (!set)
        return block;
    if (!set->missing.empty())
        warn_of_missing_volume(block->name() ? block->name() : "", set->missing, cb);
    if (set->volumes.size() == 1)
        return set->volumes.front();
    return std::shared_ptr<qv::rwb>(new joined_block(std::move(set->volumes)),
                                    [](qv::rwb* joined) { joined->destroy(); });
}

} // namespace

qv::enumerator<qv::item>* open_archive(qv::open_info* info, qv::callbacks* cb)
{
    if (!info)
        return nullptr;
    std::shared_ptr<qv::rwb> block = first_block(*info);
    if (!block || block->size() == 0 || block->size() == qv::no_size)
        return nullptr;
    bool volumes = false;
    block = archive_block(std::move(block), *info, cb, volumes);
    const unsigned long long size = block->size();
    // A set of volumes is known by its own headers; anything else is libarchive's to bid on.
    if (!volumes && !libarchive_reads(block, size))
        return nullptr;
    const char* name = block->name();
    // From here the session owns info. Declining destroys it during the call, which the engine
    // allows: its own hold keeps the object for the next plug-in.
    auto session = std::make_shared<archive_session>(info, std::move(block), size,
                                                     name ? name : "", cb);
    // An archive that libarchive cannot list within bounds is shown empty, with the reason.
    const std::string refusal = session->try_listing_apart();
    if (!refusal.empty())
        session->trace(refusal);
    else if (list_entries(*session, cb) == listing_result::declined)
        return nullptr;
    return entry_item::children_of(std::move(session), entry_tree::root);
}
