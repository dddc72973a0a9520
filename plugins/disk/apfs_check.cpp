#include "apfs_check.h"

#include "apfs_checksum.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The object header (obj_phys_t) that every APFS object starts with.
constexpr std::size_t header_size = 32;
constexpr std::size_t xid_at = 16;
constexpr std::size_t type_at = 24;
constexpr std::size_t subtype_at = 28;
constexpr std::uint32_t type_mask = 0x0000ffff;
constexpr std::uint32_t type_nx = 0x1;
constexpr std::uint32_t type_btree = 0x2;
constexpr std::uint32_t type_btree_node = 0x3;
constexpr std::uint32_t type_omap = 0xb;
constexpr std::uint32_t type_fs = 0xd;
constexpr std::uint32_t storage_mask = 0xc0000000;
constexpr std::uint32_t storage_physical = 0x40000000;

// The container superblock (nx_superblock_t): its block size and count, its checkpoint
// descriptor area (block count, first block) and its object map.
constexpr std::size_t nx_block_size_at = 36;
constexpr std::size_t nx_block_count_at = 40;
constexpr std::size_t nx_desc_blocks_at = 104;
constexpr std::size_t nx_desc_base_at = 112;
constexpr std::size_t nx_omap_at = 160;

// The volume superblock (apfs_superblock_t) and the object map (omap_phys_t).
constexpr std::size_t volume_omap_at = 128;
constexpr std::size_t volume_root_tree_at = 136;
constexpr std::size_t omap_tree_type_at = 40;
constexpr std::size_t omap_tree_at = 48;

// A B-tree node (btree_node_phys_t): flags, level, key count and the table of contents, then the
// table, the keys from its end on, and the values from the block's end backwards, before the tree's
// information (btree_info_t) in a root node.
constexpr std::size_t node_data_at = 56;
constexpr std::size_t tree_info_size = 40;
constexpr std::uint16_t node_root = 0x1;
constexpr std::uint16_t node_leaf = 0x2;
constexpr std::uint16_t node_fixed_size = 0x4;
// An object map's keys (omap_key_t: oid, xid) and values (omap_val_t: flags, size, paddr); an
// inner node's values are the physical addresses of its children.
constexpr std::size_t map_key_size = 16;
constexpr std::size_t map_value_size = 16;
constexpr std::size_t map_value_paddr_at = 8;
constexpr std::size_t child_value_size = 8;
// The block sizes that APFS allows.
constexpr std::uint64_t min_block_size = 4096;
constexpr std::uint64_t max_block_size = 65536;
// Far more levels than a map of every block of the largest container needs.
constexpr unsigned int max_levels = 16;
// Far more nodes than the map of a container's own objects (its volumes) holds, and far more
// blocks than its checkpoint descriptor area needs.
constexpr std::size_t max_container_map_nodes = 4096;
constexpr std::uint64_t max_checkpoint_blocks = 65536;

// One APFS object, read whole; its numbers are little-endian.
class object {
public:
    explicit object(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    std::size_t size() const { return bytes_.size(); }
    std::uint64_t number(std::size_t at, std::size_t width) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = width; i-- > 0;)
            value = value << 8 | bytes_[at + i];
        return value;
    }
    std::uint32_t type() const { return std::uint32_t(number(type_at, 4)); }
    std::uint32_t subtype() const { return std::uint32_t(number(subtype_at, 4)); }
    std::uint64_t xid() const { return number(xid_at, 8); }

    bool checksum_holds() const { return apfs_checksum_holds(bytes_.data(), bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

// The blocks of one container, read from the image.
class container {
public:
    // The container of block_count blocks of block_size bytes from byte offset of image.
    container(const tsk_image& image, std::uint64_t offset, std::uint64_t block_size,
              std::uint64_t block_count)
        : image_(image), offset_(offset), block_size_(block_size), block_count_(block_count)
    {
    }

    // The object at block when it lies in the container, reads whole, has a checksum that holds
    // and is of the given type; nothing otherwise.
    std::optional<object> read(std::uint64_t block, std::uint32_t type) const
    {
        if (block >= block_count_ || block_size_ < min_block_size || block_size_ > max_block_size)
            return std::nullopt;
        std::vector<unsigned char> bytes(block_size_);
        if (!image_.read(offset_ + block * block_size_, reinterpret_cast<char*>(bytes.data()),
                         bytes.size()))
            return std::nullopt;
        object found(std::move(bytes));
        if (!found.checksum_holds() || (found.type() & type_mask) != type)
            return std::nullopt;
        return found;
    }
    // The object at block as a node of an object map's B-tree.
    std::optional<object> map_node(std::uint64_t block) const
    {
        std::optional<object> node = read(block, type_btree);
        if (!node)
            node = read(block, type_btree_node);
        if (node && node->subtype() != type_omap)
            return std::nullopt;
        return node;
    }

private:
    const tsk_image& image_;
    std::uint64_t offset_;
    std::uint64_t block_size_;
    std::uint64_t block_count_;
};

// The entries of one node of an object map's B-tree.
class map_node_entries {
public:
    explicit map_node_entries(const object& node)
        : node_(node), flags_(std::uint16_t(node.number(header_size, 2))),
          level_(unsigned(node.number(header_size + 2, 2))),
          count_(node.number(header_size + 4, 4)),
          table_(node_data_at + node.number(header_size + 8, 2)),
          keys_(table_ + node.number(header_size + 10, 2)),
          values_end_(node.size() - (flags_ & node_root ? tree_info_size : 0))
    {
    }

    // Whether the node is of fixed-size entries that all lie inside it, and a leaf just when its
    // level is 0.
    bool sound() const
    {
        if (!(flags_ & node_fixed_size) || leaf() != (level_ == 0) || keys_ > values_end_ ||
            table_ + 4 * count_ > keys_)
            return false;
        for (std::uint64_t i = 0; i < count_; ++i) {
            if (key_place(i) + map_key_size > values_end_ || value_back(i) < value_size() ||
                value_back(i) > values_end_ - keys_)
                return false;
        }
        return true;
    }
    bool leaf() const { return flags_ & node_leaf; }
    unsigned int level() const { return level_; }
    std::uint64_t count() const { return count_; }
    std::uint64_t key_oid(std::uint64_t i) const { return node_.number(key_place(i), 8); }
    std::uint64_t key_xid(std::uint64_t i) const { return node_.number(key_place(i) + 8, 8); }
    // A leaf's value: where the object lies. An inner node's: where its child lies.
    std::uint64_t block(std::uint64_t i) const
    {
        const std::size_t at = values_end_ - value_back(i);
        return node_.number(leaf() ? at + map_value_paddr_at : at, 8);
    }

private:
    std::size_t key_place(std::uint64_t i) const { return keys_ + node_.number(table_ + 4 * i, 2); }
    std::size_t value_back(std::uint64_t i) const { return node_.number(table_ + 4 * i + 2, 2); }
    std::size_t value_size() const { return leaf() ? map_value_size : child_value_size; }

    const object& node_;
    std::uint16_t flags_;
    unsigned int level_;
    std::uint64_t count_;
    std::size_t table_;
    std::size_t keys_;
    std::size_t values_end_;
};

// The node at block, when it is a sound node of an object map of the given level (any for a
// root).
std::optional<object> sound_map_node(const container& blocks, std::uint64_t block,
                                     std::optional<unsigned int> level)
{
    std::optional<object> node = blocks.map_node(block);
    if (!node)
        return std::nullopt;
    const map_node_entries entries(*node);
    const bool level_holds = level ? entries.level() == *level : entries.level() < max_levels;
    if (!entries.sound() || !level_holds)
        return std::nullopt;
    return node;
}

// The object map's B-tree at block map (an omap_phys_t), when the map is sound and keeps its tree
// in physical blocks.
std::optional<std::uint64_t> map_tree(const container& blocks, std::uint64_t map)
{
    const std::optional<object> found = blocks.read(map, type_omap);
    const std::uint32_t tree_type = found ? std::uint32_t(found->number(omap_tree_type_at, 4)) : 0;
    if (!found || (tree_type & storage_mask) != storage_physical ||
        (tree_type & type_mask) != type_btree)
        return std::nullopt;
    return found->number(omap_tree_at, 8);
}

// Whether every node of the object map's B-tree whose root node is at block root is sound.
bool whole_map_sound(const container& blocks, std::uint64_t root)
{
    std::vector<std::pair<std::uint64_t, std::optional<unsigned int>>> pending{{root, {}}};
    for (std::size_t visited = 0; !pending.empty(); ++visited) {
        const auto [block, level] = pending.back();
        pending.pop_back();
        const std::optional<object> node = sound_map_node(blocks, block, level);
        if (!node || visited == max_container_map_nodes)
            return false;
        const map_node_entries entries(*node);
        for (std::uint64_t i = 0; !entries.leaf() && i < entries.count(); ++i)
            pending.emplace_back(entries.block(i), entries.level() - 1);
        if (pending.size() > max_container_map_nodes)
            return false;
    }
    return true;
}

// The superblock that TSK reads the container by: of the one at block 0 and the sound ones in
// the checkpoint descriptor area, the first with the highest xid. Nothing when the area is too
// large to look through.
std::optional<object> latest_superblock(const container& blocks, object first)
{
    const std::uint64_t base = first.number(nx_desc_base_at, 8);
    const std::uint64_t count = first.number(nx_desc_blocks_at, 4);
    if (count > max_checkpoint_blocks)
        return std::nullopt;
    object latest = std::move(first);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::optional<object> candidate = blocks.read(base + i, type_nx);
        if (candidate && candidate->xid() > latest.xid())
            latest = std::move(*candidate);
    }
    return latest;
}

enum class lookup { found, absent, damaged };

// An object looked up in an object map's B-tree the way TSK looks for it, so that what this
// finds TSK finds: TSK trusts every node it visits, and on its way into a child it also opens
// that child's first entries down to a leaf.
class map_search {
public:
    // TSK takes an object's latest version up to the xid of the tree's root node.
    map_search(const container& blocks, std::uint64_t oid, std::uint64_t xid)
        : blocks_(blocks), oid_(oid), xid_(xid)
    {
    }

    // Looks the object up below the node at block, of the given level (any for the root);
    // found, with the object's block, when the map holds it.
    lookup find(std::uint64_t block, std::optional<unsigned int> level, std::uint64_t* found) const
    {
        const std::optional<object> node = sound_map_node(blocks_, block, level);
        if (!node)
            return lookup::damaged;
        const map_node_entries entries(*node);
        for (std::uint64_t i = entries.count(); i-- > 0;) {
            const std::int64_t order = order_of(entries, i);
            if (entries.leaf() && order == 0) {
                *found = entries.block(i);
                return lookup::found;
            }
            if (entries.leaf() && order < 0)
                break;
            if (!entries.leaf() && order <= 0) {
                const unsigned int below = entries.level() - 1;
                if (!first_path_sound(entries.block(i), below))
                    return lookup::damaged;
                return find(entries.block(i), below, found);
            }
        }
        return lookup::absent;
    }

private:
    // Whether the nodes from the one at block down its first entries are sound. Each is a level
    // lower than the one above, so that a loop ends as damage.
    bool first_path_sound(std::uint64_t block, unsigned int level) const
    {
        while (const std::optional<object> node = sound_map_node(blocks_, block, level)) {
            const map_node_entries entries(*node);
            if (entries.leaf() || entries.count() == 0)
                return true;
            block = entries.block(0);
            --level;
        }
        return false;
    }

    // Where entry i lies against the object, as TSK orders them (with its wrap-around): keys of
    // the object's oid that are newer than the xid come after it.
    std::int64_t order_of(const map_node_entries& entries, std::uint64_t i) const
    {
        const std::uint64_t oid = entries.key_oid(i), xid = entries.key_xid(i);
        return static_cast<std::int64_t>(oid == oid_ && xid > xid_ ? xid - xid_ : oid - oid_);
    }

    const container& blocks_;
    std::uint64_t oid_;
    std::uint64_t xid_;
};

} // namespace

std::string apfs_container_fault(const tsk_image& image, unsigned long long offset)
{
    std::optional<object> first = container(image, offset, min_block_size, 1).read(0, type_nx);
    if (!first)
        return "its superblock is damaged";
    const container blocks(image, offset, first->number(nx_block_size_at, 4),
                           first->number(nx_block_count_at, 8));
    const std::optional<object> latest = latest_superblock(blocks, std::move(*first));
    if (!latest)
        return "its checkpoint area is too large";
    const std::optional<std::uint64_t> tree = map_tree(blocks, latest->number(nx_omap_at, 8));
    if (!tree || !whole_map_sound(blocks, *tree))
        return "its object map is damaged";
    return {};
}

std::string apfs_volume_fault(const tsk_image& image, const TSK_POOL_INFO& pool,
                              unsigned long long superblock)
{
    const container blocks(image, pool.img_offset, pool.block_size, pool.num_blocks);
    const std::optional<object> volume = blocks.read(superblock, type_fs);
    if (!volume)
        return "its superblock is damaged";
    const std::optional<std::uint64_t> tree = map_tree(blocks, volume->number(volume_omap_at, 8));
    const std::optional<object> root = tree ? blocks.map_node(*tree) : std::nullopt;
    if (!root)
        return "its object map is damaged";
    const map_search search(blocks, volume->number(volume_root_tree_at, 8), root->xid());
    std::uint64_t root_tree = 0;
    switch (search.find(*tree, std::nullopt, &root_tree)) {
    case lookup::damaged:
        return "its object map is damaged";
    case lookup::absent:
        return "its object map does not hold its file tree";
    case lookup::found:
        break;
    }
    if (root_tree == 0 || root_tree >= pool.num_blocks)
        return "its file tree lies outside the container";
    return {};
}
