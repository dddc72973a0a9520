#include "vhdi_image.h"

#include "layered_image.h"

#include <cstdio>

namespace {

std::string disk_type_name(uint32_t type)
{
    switch (type) {
    case LIBVHDI_DISK_TYPE_FIXED: return "fixed";
    case LIBVHDI_DISK_TYPE_DYNAMIC: return "dynamic";
    case LIBVHDI_DISK_TYPE_DIFFERENTIAL: return "differencing";
    default: return {};
    }
}

// A GUID that libvhdi gives as 16 big-endian bytes, in its usual text form.
std::string guid_text(const uint8_t* bytes)
{
    char text[37] = {};
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7],
                  bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14],
                  bytes[15]);
    return text;
}

struct vhdi_library {
    using file = libvhdi_file_t;
    static constexpr const char* format = "VHD or VHDX";
    static constexpr const char* parent_word = "parent";
    static constexpr unsigned long long padding = 1;

    static std::string error(intptr_t* e)
    {
        return error_text(e, libvhdi_error_backtrace_sprint, libvhdi_error_free);
    }
    static int initialize(file** f, intptr_t** e) { return libvhdi_file_initialize(f, e); }
    static int open(file* f, libbfio_handle_t* h, const container_context&, intptr_t** e)
    {
        return libvhdi_file_open_file_io_handle(f, h, LIBVHDI_OPEN_READ, e);
    }
    static bool open_data_files(file*, const block_ptr&, const container_context&, bfio_pool_ptr&)
    {
        return true;
    }
    static std::string caveat(file*, bool) { return {}; }
    static std::string parent_name(file* f)
    {
        uint8_t name[1024] = {};
        if (libvhdi_file_get_utf8_parent_filename(f, name, sizeof name, nullptr) != 1)
            return {};
        return reinterpret_cast<const char*>(name);
    }
    static image_facts facts(file* f)
    {
        int type = 0;
        libvhdi_file_get_file_type(f, &type, nullptr);
        image_facts facts{{"format", type == LIBVHDI_FILE_TYPE_VHDX ? "VHDX" : "VHD"}};
        uint16_t major = 0;
        uint16_t minor = 0;
        if (libvhdi_file_get_format_version(f, &major, &minor, nullptr) == 1)
            facts.emplace_back("format_version",
                               std::to_string(major) + "." + std::to_string(minor));
        uint32_t disk = 0;
        if (libvhdi_file_get_disk_type(f, &disk, nullptr) == 1)
            facts.emplace_back("disk_type", disk_type_name(disk));
        uint8_t guid[16] = {};
        if (libvhdi_file_get_identifier(f, guid, sizeof guid, nullptr) == 1)
            facts.emplace_back("identifier", guid_text(guid));
        if (libvhdi_file_get_parent_identifier(f, guid, sizeof guid, nullptr) == 1)
            facts.emplace_back("parent_identifier", guid_text(guid));
        facts.emplace_back("parent_filename", parent_name(f));
        return facts;
    }
    static bool reads(image_format format)
    {
        return format == image_format::vhd || format == image_format::vhdx;
    }
    static std::string misread(qv::rwb&) { return {}; }
    static unsigned long long parent_read_unit(qv::rwb&) { return 0; }
    static std::optional<block_ptr> without_parent(const block_ptr&) { return std::nullopt; }
    static int set_parent(file* f, file* parent, intptr_t** e)
    {
        return libvhdi_file_set_parent_file(f, parent, e);
    }
    static int media_size(file* f, size64_t* size, intptr_t** e)
    {
        return libvhdi_file_get_media_size(f, size, e);
    }
    static ssize_t read(file* f, void* buffer, size_t count, off64_t offset, intptr_t** e)
    {
        return libvhdi_file_read_buffer_at_offset(f, buffer, count, offset, e);
    }
    static int close(file* f, intptr_t** e) { return libvhdi_file_close(f, e); }
    static int free(file** f, intptr_t** e) { return libvhdi_file_free(f, e); }
};

} // namespace

std::shared_ptr<const byte_source> open_vhdi_image(block_ptr block,
                                                   const container_context& context)
{
    parent_chain chain(block->name());
    return layered_image<vhdi_library>::open(block, context, chain);
}
