#include "vmdk_image.h"

#include "layered_image.h"

#include <cstdio>
#include <vector>

namespace {

std::string vmdk_error(intptr_t* e)
{
    return error_text(e, libvmdk_error_backtrace_sprint, libvmdk_error_free);
}

// The file name of extent index, empty for one that has none (a zero extent).
std::string extent_name(libvmdk_handle_t* handle, int index)
{
    libvmdk_extent_descriptor_t* extent = nullptr;
    if (libvmdk_handle_get_extent_descriptor(handle, index, &extent, nullptr) != 1)
        return {};
    int type = 0;
    uint8_t name[1024] = {};
    const bool has_file =
        libvmdk_extent_descriptor_get_type(extent, &type, nullptr) == 1 &&
        type != LIBVMDK_EXTENT_TYPE_ZERO &&
        libvmdk_extent_descriptor_get_utf8_filename(extent, name, sizeof name, nullptr) == 1;
    libvmdk_extent_descriptor_free(&extent, nullptr);
    return has_file ? reinterpret_cast<const char*>(name) : std::string();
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
            const std::string name = last_name(extent_name(f, i));
            if (name.empty())
                continue;
            extents[i] = name == descriptor->name() ? std::optional<block_ptr>(descriptor)
                                                     : context.locate(name);
            if (!extents[i]) {
                context.trace("the extent " + name + " of " + descriptor->name() +
                              " is missing; without it the image cannot be read");
                return false;
            }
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
