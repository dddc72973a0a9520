#include "vmdk_image.h"

#include "block_tail.h"
#include "layered_image.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string vmdk_error(intptr_t* e)
{
    return error_text(e, libvmdk_error_backtrace_sprint, libvmdk_error_free);
}

// What the descriptor says of extent index: its type, the file that holds it (empty for a zero
// extent, which has none) and the sector of that file at which it begins.
struct extent_entry {
    int type = 0;
    std::string file;
    unsigned long long first_sector = 0;
};

std::optional<extent_entry> extent_at(libvmdk_handle_t* handle, int index)
{
    libvmdk_extent_descriptor_t* extent = nullptr;
    if (libvmdk_handle_get_extent_descriptor(handle, index, &extent, nullptr) != 1)
        return std::nullopt;
    extent_entry entry;
    off64_t offset = 0;
    size64_t size = 0;
    uint8_t name[1024] = {};
    const bool known =
        libvmdk_extent_descriptor_get_type(extent, &entry.type, nullptr) == 1 &&
        libvmdk_extent_descriptor_get_range(extent, &offset, &size, nullptr) == 1 && offset >= 0;
    const bool has_file =
        known && entry.type != LIBVMDK_EXTENT_TYPE_ZERO &&
        libvmdk_extent_descriptor_get_utf8_filename(extent, name, sizeof name, nullptr) == 1;
    libvmdk_extent_descriptor_free(&extent, nullptr);
    if (!known)
        return std::nullopt;
    entry.first_sector = static_cast<unsigned long long>(offset);  // in sectors, as written
    if (has_file)
        entry.file = last_name(reinterpret_cast<const char*>(name));
    return entry;
}

// A monolithic sparse or stream-optimised image carries its descriptor inside, and that names
// the file as it was called when it was made: its one extent is the file itself, whatever it is
// called now.
bool is_own_extent(const extent_entry& extent, int count, const block_ptr& descriptor)
{
    if (extent.file == descriptor->name())
        return true;
    char magic[4] = {};
    return count == 1 && extent.type == LIBVMDK_EXTENT_TYPE_SPARSE && descriptor->size() >= 4 &&
           descriptor->read(0, magic, sizeof magic) && std::memcmp(magic, "KDMV", 4) == 0;
}

// The block that libvmdk (20200926) reads a flat extent from, when the extent begins past its
// file's first sector: libvmdk takes the descriptor's sector number for a byte offset, both where
// it reads and where it checks that the extent ends inside the file. The file's bytes from 511
// bytes a sector on put the extent's first byte where libvmdk reads it, and end where the file
// ends. Empty, with a trace, when the extent begins past the file's end.
std::optional<block_ptr> flat_extent_from(block_ptr file, const extent_entry& extent,
                                          const container_context& context)
{
    unsigned long long start = 0;
    if (__builtin_mul_overflow(extent.first_sector, 512ull, &start) || start > file->size()) {
        context.trace("the extent " + extent.file + " begins at sector " +
                      std::to_string(extent.first_sector) +
                      ", past the end of that file; the image cannot be read");
        return std::nullopt;
    }
    return block_ptr(new block_tail(std::move(file), start - extent.first_sector));
}

// The block that extent index of count reads into slot, which stays empty for a zero extent;
// false, with a trace, when it cannot be had.
bool find_extent(libvmdk_handle_t* handle, int index, int count, const block_ptr& descriptor,
                 const container_context& context, std::optional<block_ptr>& slot)
{
    const std::optional<extent_entry> extent = extent_at(handle, index);
    if (!extent) {
        context.trace("extent " + std::to_string(index + 1) + " of " + descriptor->name() +
                      " cannot be read");
        return false;
    }
    if (extent->file.empty())
        return true;
    slot = is_own_extent(*extent, count, descriptor) ? std::optional<block_ptr>(descriptor)
                                                     : context.locate(extent->file);
    if (!slot) {
        context.trace("the extent " + extent->file + " of " + descriptor->name() +
                      " is missing; without it the image cannot be read");
        return false;
    }
    const bool flat = extent->type == LIBVMDK_EXTENT_TYPE_FLAT ||
                      extent->type == LIBVMDK_EXTENT_TYPE_VMFS_FLAT;
    if (flat && extent->first_sector > 0)
        slot = flat_extent_from(*slot, *extent, context);
    return slot.has_value();
}

// The descriptor's createType of a disk type, as VMware writes it.
std::string disk_type_name(int type)
{
    switch (type) {
    case LIBVMDK_DISK_TYPE_2GB_EXTENT_FLAT: return "twoGbMaxExtentFlat";
    case LIBVMDK_DISK_TYPE_2GB_EXTENT_SPARSE: return "twoGbMaxExtentSparse";
    case LIBVMDK_DISK_TYPE_CUSTOM: return "custom";
    case LIBVMDK_DISK_TYPE_DEVICE: return "fullDevice";
    case LIBVMDK_DISK_TYPE_DEVICE_PARITIONED: return "partitionedDevice";
    case LIBVMDK_DISK_TYPE_MONOLITHIC_FLAT: return "monolithicFlat";
    case LIBVMDK_DISK_TYPE_MONOLITHIC_SPARSE: return "monolithicSparse";
    case LIBVMDK_DISK_TYPE_STREAM_OPTIMIZED: return "streamOptimized";
    case LIBVMDK_DISK_TYPE_VMFS_FLAT: return "vmfs";
    case LIBVMDK_DISK_TYPE_VMFS_FLAT_PRE_ALLOCATED: return "vmfsPreallocated";
    case LIBVMDK_DISK_TYPE_VMFS_FLAT_ZEROED: return "vmfsEagerZeroedThick";
    case LIBVMDK_DISK_TYPE_VMFS_RAW: return "vmfsRaw";
    case LIBVMDK_DISK_TYPE_VMFS_RDM: return "vmfsRawDeviceMap";
    case LIBVMDK_DISK_TYPE_VMFS_RDMP: return "vmfsPassthroughRawDeviceMap";
    case LIBVMDK_DISK_TYPE_VMFS_SPARSE: return "vmfsSparse";
    case LIBVMDK_DISK_TYPE_VMFS_SPARSE_THIN: return "vmfsThin";
    default: return {};
    }
}

// A content identifier as the descriptor writes it (CID=fffffffe).
std::string hex_text(uint32_t value)
{
    char text[9] = {};
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

struct vmdk_library {
    using file = libvmdk_handle_t;
    static constexpr const char* format = "VMDK";
    static constexpr const char* parent_word = "parent";
    static constexpr unsigned long long padding = 1;

    static std::string error(intptr_t* e) { return vmdk_error(e); }
    static int initialize(file** f, intptr_t** e) { return libvmdk_handle_initialize(f, e); }
    static int open(file* f, libbfio_handle_t* h, const container_context&, intptr_t** e)
    {
        return libvmdk_handle_open_file_io_handle(f, h, LIBVMDK_OPEN_READ, e);
    }
    // The extents are the descriptor's own file (a monolithic sparse image) or files beside it.
    static bool open_data_files(file* f, const block_ptr& descriptor,
                                const container_context& context, bfio_pool_ptr& pool)
    {
        int count = 0;
        intptr_t* error = nullptr;
        if (libvmdk_handle_get_number_of_extents(f, &count, &error) != 1 || count <= 0) {
            context.trace(std::string(descriptor->name()) + " names no extents: " +
                          vmdk_error(error));
            return false;
        }
        std::vector<std::optional<block_ptr>> extents(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (!find_extent(f, i, count, descriptor, context, extents[i]))
                return false;
        }
        pool = bfio_pool_of(extents);
        if (!pool || libvmdk_handle_open_extent_data_files_file_io_pool(f, pool.get(), &error) != 1) {
            context.trace("the extents of " + std::string(descriptor->name()) +
                          " cannot be opened: " + vmdk_error(error));
            return false;
        }
        return true;
    }
    static std::string caveat(file*, bool) { return {}; }
    static std::string parent_name(file* f)
    {
        uint8_t name[1024] = {};
        if (libvmdk_handle_get_utf8_parent_filename(f, name, sizeof name, nullptr) != 1)
            return {};
        return reinterpret_cast<const char*>(name);
    }
    static image_facts facts(file* f)
    {
        image_facts facts{{"format", "VMDK"}};
        int type = 0;
        if (libvmdk_handle_get_disk_type(f, &type, nullptr) == 1)
            facts.emplace_back("disk_type", disk_type_name(type));
        uint32_t content = 0;
        if (libvmdk_handle_get_content_identifier(f, &content, nullptr) == 1)
            facts.emplace_back("content_identifier", hex_text(content));
        if (libvmdk_handle_get_parent_content_identifier(f, &content, nullptr) == 1 &&
            content != 0xffffffff)
            facts.emplace_back("parent_content_identifier", hex_text(content));
        facts.emplace_back("parent_filename", parent_name(f));
        return facts;
    }
    static bool reads(image_format format) { return format == image_format::vmdk; }
    static std::string misread(qv::rwb&) { return {}; }
    static unsigned long long parent_read_unit(qv::rwb&) { return 0; }
    static std::optional<block_ptr> without_parent(const block_ptr&) { return std::nullopt; }
    static int set_parent(file* f, file* parent, intptr_t** e)
    {
        return libvmdk_handle_set_parent_handle(f, parent, e);
    }
    static int media_size(file* f, size64_t* size, intptr_t** e)
    {
        return libvmdk_handle_get_media_size(f, size, e);
    }
    static ssize_t read(file* f, void* buffer, size_t count, off64_t offset, intptr_t** e)
    {
        return libvmdk_handle_read_buffer_at_offset(f, buffer, count, offset, e);
    }
    static int close(file* f, intptr_t** e) { return libvmdk_handle_close(f, e); }
    static int free(file** f, intptr_t** e) { return libvmdk_handle_free(f, e); }
};

} // namespace

std::shared_ptr<const byte_source> open_vmdk_image(block_ptr block,
                                                   const container_context& context)
{
    parent_chain chain(block->name());
    return layered_image<vmdk_library>::open(block, context, chain);
}
