#include "apfs_volume_check.h"

#include "apfs_checksum.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The object header (obj_phys_t) that every APFS object starts with.
constexpr std::size_t header_size = 32;
constexpr std::size_t type_at = 24;
constexpr std::size_t subtype_at = 28;
constexpr std::uint32_t type_mask = 0x0000ffff;
constexpr std::uint32_t type_btree = 0x2;
constexpr std::uint32_t type_btree_node = 0x3;
constexpr std::uint32_t type_omap = 0xb;
constexpr std::uint32_t type_fs = 0xd;
constexpr std::uint32_t storage_mask = 0xc0000000;
constexpr std::uint32_t storage_physical = 0x40000000;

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

    bool checksum_holds() const { return apfs_checksum_holds(bytes_.data(), bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

// The blocks of one container, read from the image.
class container {
public:
    container(const tsk_image& image, const TSK_POOL_INFO& pool) : image_(image), pool_(pool) {}

    // The object at block when it lies in the container, reads whole, has a checksum that holds
    // and is of the given type; nothing otherwise.
    std::optional<object> read(std::uint64_t block, std::uint32_t type) const
    {
        const std::uint64_t size = pool_.block_size;
        if (block == 0 || block >= pool_.num_blocks || size < min_block_size ||
            size > max_block_size)
            return std::nullopt;
        std::vector<unsigned char> bytes(size);
        if (!image_.read(pool_.img_offset + block * size, reinterpret_cast<char*>(bytes.data()),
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
    const TSK_POOL_INFO& pool_;
};

// One node's entries, each checked to lie inside the node.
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

    bool well_formed() const
    {
        return (flags_ & node_fixed_size) && keys_ <= values_end_ && table_ + 4 * count_ <= keys_;
    }
    bool leaf() const { return flags_ & node_leaf; }
    unsigned int level() const { return level_; }
    std::uint64_t count() const { return count_; }
    // Where the key and the value of entry i lie; 0 when outside the node.
    std::size_t key_at(std::uint64_t i) const
    {
        const std::size_t at = keys_ + node_.number(table_ + 4 * i, 2);
        return at + map_key_size <= values_end_ ? at : 0;
    }
    std::size_t value_at(std::uint64_t i) const
    {
        const std::size_t back = node_.number(table_ + 4 * i + 2, 2);
        const std::size_t size = leaf() ? map_value_size : child_value_size;
        return back >= size && values_end_ - back >= keys_ ? values_end_ - back : 0;
    }

private:
    const object& node_;
    std::uint16_t flags_;
    unsigned int level_;
    std::uint64_t count_;
    std::size_t table_;
    std::size_t keys_;
    std::size_t values_end_;
};

enum class lookup { found, absent, damaged };

// The value of the entry of node that holds oid (the latest, in a leaf) or, in an inner node, of
// the child where it would be; absent when there is none. The keys must rise, whatever way TSK
// searches them.
lookup entry_for(const object& node, const map_node_entries& entries, std::uint64_t oid,
                 std::size_t* value)
{
    lookup result = lookup::absent;
    std::uint64_t last_oid = 0, last_xid = 0;
    for (std::uint64_t i = 0; i < entries.count(); ++i) {
        const std::size_t key = entries.key_at(i), at = entries.value_at(i);
        if (key == 0 || at == 0)
            return lookup::damaged;
        const std::uint64_t key_oid = node.number(key, 8), key_xid = node.number(key + 8, 8);
        if (i > 0 && (key_oid < last_oid || (key_oid == last_oid && key_xid <= last_xid)))
            return lookup::damaged;
        last_oid = key_oid;
        last_xid = key_xid;
        if (key_oid == oid || (key_oid < oid && !entries.leaf())) {
            *value = at;
            result = lookup::found;
        }
    }
    return result;
}

// Looks oid up in the object map's B-tree whose root node is at block root, down to its leaf;
// found, with the object's block, when the map holds it.
lookup look_up(const container& blocks, std::uint64_t root, std::uint64_t oid,
               std::uint64_t* block)
{
    std::optional<object> node = blocks.map_node(root);
    std::optional<unsigned int> above;
    while (node) {
        const map_node_entries entries(*node);
        if (!entries.well_formed() || entries.level() >= max_levels ||
            (above && entries.level() + 1 != *above) || entries.leaf() != (entries.level() == 0))
            return lookup::damaged;
        std::size_t value = 0;
        const lookup step = entry_for(*node, entries, oid, &value);
        if (step != lookup::found)
            return step;
        if (entries.leaf()) {
            *block = node->number(value + map_value_paddr_at, 8);
            return lookup::found;
        }
        above = entries.level();
        node = blocks.map_node(node->number(value, 8));
    }
    return lookup::damaged;
}

} // namespace

std::string apfs_volume_fault(const tsk_image& image, const TSK_POOL_INFO& pool,
                              unsigned long long superblock)
{
    const container blocks(image, pool);
    const std::optional<object> volume = blocks.read(superblock, type_fs);
    if (!volume)
        return "its superblock is damaged";
    const std::optional<object> map = blocks.read(volume->number(volume_omap_at, 8), type_omap);
    const std::uint32_t tree_type = map ? std::uint32_t(map->number(omap_tree_type_at, 4)) : 0;
    if (!map || (tree_type & storage_mask) != storage_physical ||
        (tree_type & type_mask) != type_btree)
        return "its object map is damaged";
    std::uint64_t root_tree = 0;
    switch (look_up(blocks, map->number(omap_tree_at, 8),
                    volume->number(volume_root_tree_at, 8), &root_tree)) {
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
