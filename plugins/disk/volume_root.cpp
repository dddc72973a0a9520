/*
 * Lists a file system's root folder and, on NTFS, joins its shadow copy stores to that listing as
 * further items.
 */
#include "volume_root.h"

#include "folder_enum.h"
#include "joined_enum.h"
#include "list_enum.h"
#include "shadow_copy_item.h"
#include "shadow_volume.h"

#include <vector>

qv::enumerator<qv::item>* list_volume_root(const std::shared_ptr<file_system>& fs,
                                           const std::string& above, unsigned long long start,
                                           unsigned long long length)
{
    // The root begins the folder chain, so it has no folder above it.
    auto root = std::make_shared<const folder_chain>(folder_chain{fs->info()->root_inum, nullptr});
    folder_enum* live = folder_enum::list(fs, std::move(root));
    if (!TSK_FS_TYPE_ISNTFS(fs->info()->ftype))
        return live;
    const std::shared_ptr<shadow_volume> shadows =
        shadow_volume::open(fs->shared_image(), start, length);
    if (!shadows)
        return live;
    std::vector<qv::item*> copies;
    // The index i tells each item which store it stands for: three stores give items 0, 1 and 2.
    for (std::size_t i = 0; i < shadows->stores().size(); ++i)
        copies.push_back(new shadow_copy_item(shadows, i, fs->shared_image(), above));
    return new joined_enum<qv::item>(live, new list_enum<qv::item>(std::move(copies)));
}
