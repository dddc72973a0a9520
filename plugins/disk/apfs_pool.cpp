/*
 * Turns the APFS container at a byte offset into a listing with one row per volume. open_pool
 * filters in steps, each guarding the next: the magic, then apfs_container_fault, then TSK's own
 * open. The volume rows are built when the listing's children are asked for, and each volume
 * passes similar gates before its file system is opened. A volume that fails one becomes a notice
 * row, so the others still show. Image, pool and file systems are held by shared pointers, so rows
 * can outlive the call that made them.
 */
#include "apfs_pool.h"

#include "apfs_check.h"
#include "file_system.h"
#include "folder_enum.h"
#include "list_enum.h"
#include "notice_item.h"
#include "safe_name.h"
#include "volume_folder.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Where the role of a volume is kept in its superblock (apfs_role, 16 bits, little-endian).
constexpr unsigned long long role_offset = 964;

// The role's name as macOS shows it; empty for none.
std::string role_name(unsigned int role)
{
    static const char* const flags[] = {"System", "User", "Recovery", "VM", "Preboot",
                                        "Installer"};
    // Numbers 7, 8 and 10 are reserved.
    static const char* const numbered[] = {"",     "Data",     "Baseband", "Update",
                                           "xART", "Hardware", "Backup",   "",
                                           "",     "Enterprise", "",       "Prelogin"};
    // The low six bits are flags, and a name is given only when exactly one is set: 3 matches none
    // and ends up as "role 3".
    for (unsigned int bit = 0; bit < 6; ++bit) {
        if (role == 1u << bit)
            return flags[bit];
    }
    // Higher roles are a number shifted left by six: 0x40 gives 1, "Data", and 0x240 gives 9,
    // "Enterprise". The low bits must be clear, and an empty table entry falls through, so 0x1c0
    // (number 7) shows as "role 448".
    const unsigned int number = role >> 6;
    if ((role & 0x3f) == 0 && number < std::size(numbered) && *numbered[number])
        return numbered[number];
    return role == 0 ? "" : "role " + std::to_string(role);
}

class pool_volumes final : public folder_source {
public:
    pool_volumes(std::shared_ptr<tsk_image> image, std::shared_ptr<const TSK_POOL_INFO> pool)
        : image_(std::move(image)), pool_(std::move(pool))
    {
    }

    qv::enumerator<qv::item>* children() const override
    {
        std::vector<qv::item*> items;
        for (const TSK_POOL_VOLUME_INFO* volume = pool_->vol_list; volume; volume = volume->next)
            items.push_back(volume_item(*volume));
        return new list_enum<qv::item>(std::move(items));
    }

private:
    std::string name_of(const TSK_POOL_VOLUME_INFO& volume) const
    {
        // The name comes from the disk, so it goes through safe_name; a missing or empty one
        // becomes a number counted from 1.
        std::string name = volume.desc && *volume.desc
                               ? safe_name(volume.desc)
                               : "Volume " + std::to_string(volume.index + 1);
        unsigned char role[2] = {};
        // The volume's block number counts from the container's start, so the container's own
        // offset in the image is added. If the read fails, the name simply goes without a role.
        const unsigned long long at = pool_->img_offset + volume.block * pool_->block_size;
        if (image_->read(at + role_offset, reinterpret_cast<char*>(role), sizeof role)) {
            const std::string text = role_name(role[0] | role[1] << 8u);
            if (!text.empty())
                name += " (" + text + ")";
        }
        return name;
    }

    qv::item* volume_item(const TSK_POOL_VOLUME_INFO& volume) const
    {
        const std::string name = name_of(volume);
        // Tested before the structural check, so an encrypted volume is reported as encrypted and
        // neither checked nor opened.
        if (volume.flags & TSK_POOL_VOLUME_FLAG_ENCRYPTED) {
            image_->trace("the APFS volume " + name + " is encrypted, which is not read here");
            return new notice_item(name + ": encrypted, not read here");
        }
        // Has to come before open_in_pool, which hands the volume to TSK; a fault ends here as a
        // row.
        const std::string fault = apfs_volume_fault(*image_, *pool_, volume.block);
        if (!fault.empty()) {
            image_->trace("the APFS volume " + name + " cannot be read: " + fault);
            return new notice_item(name + ": cannot be read: " + fault);
        }
        std::shared_ptr<file_system> fs = file_system::open_in_pool(image_, pool_, volume.block);
        if (!fs) {
            image_->trace_tsk_error("the APFS volume " + name + " cannot be read");
            return new notice_item(name + ": cannot be read");
        }
        const unsigned long long size = volume.num_blocks * pool_->block_size;
        return new volume_folder(name, size, std::make_shared<root_folder>(std::move(fs)));
    }

    // The root folder of one volume's file system.
    class root_folder final : public folder_source {
    public:
        explicit root_folder(std::shared_ptr<file_system> fs) : fs_(std::move(fs)) {}
        qv::enumerator<qv::item>* children() const override
        {
            // The chain starts at the root folder's inode, with nothing above it.
            auto root = std::make_shared<const folder_chain>(
                folder_chain{fs_->info()->root_inum, nullptr});
            return folder_enum::list(fs_, std::move(root));
        }

    private:
        std::shared_ptr<file_system> fs_;
    };

    // Declared before pool_ so that it is released after it: the pool was opened on this image's
    // info().
    std::shared_ptr<tsk_image> image_;
    std::shared_ptr<const TSK_POOL_INFO> pool_;
};

// A container that TSK cannot be given: one row that says why.
class unreadable_pool final : public folder_source {
public:
    explicit unreadable_pool(std::string why) : why_(std::move(why)) {}
    qv::enumerator<qv::item>* children() const override
    {
        const std::string row = "APFS container: cannot be read: " + why_;
        return new list_enum<qv::item>({new notice_item(row)});
    }

private:
    std::string why_;
};

} // namespace

pool_listing open_pool(const std::shared_ptr<tsk_image>& image, unsigned long long offset)
{
    // The container superblock's magic, checked before TSK is asked to look.
    char magic[4] = {};
    // The magic follows the 32-byte object header. A failed read counts as no pool, and the empty
    // result has null volumes and an end of 0.
    if (!image->read(offset + 32, magic, sizeof magic) || std::memcmp(magic, "NXSB", 4) != 0)
        return {};
    const std::string fault = apfs_container_fault(*image, offset);
    if (!fault.empty()) {
        image->trace("the APFS container at byte " + std::to_string(offset) +
                     " cannot be read: " + fault);
        // The listing is not null, so the caller can tell a damaged container from none at all.
        // Its size is not taken from the damaged superblock: end equals offset.
        return {std::make_shared<unreadable_pool>(fault), offset};
    }
    const TSK_POOL_INFO* pool =
        tsk_pool_open_img_sing(image->info(), static_cast<TSK_OFF_T>(offset), TSK_POOL_TYPE_DETECT);
    if (!pool) {
        tsk_error_reset();
        return {};
    }
    // From here on the pool is closed by whichever holder lets go last, the listing or a file
    // system opened from it.
    std::shared_ptr<const TSK_POOL_INFO> held(pool, tsk_pool_close);
    // With offset 20480 and 1000 blocks of 4096 bytes, the end is 4116480.
    const unsigned long long end = offset + pool->num_blocks * pool->block_size;
    return {std::make_shared<pool_volumes>(image, std::move(held)), end};
}
