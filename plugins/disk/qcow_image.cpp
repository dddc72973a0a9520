#include "qcow_image.h"

#include "layered_image.h"
#include "unbacked_qcow.h"

#include <cstring>

namespace {

struct qcow_library {
    using file = libqcow_file_t;
    static constexpr const char* format = "qcow";
    static constexpr const char* parent_word = "backing file";
    // libqcow (20201213) copies a whole cluster out of the shorter block that it reads where the
    // file ends inside a cluster: the file reads on as zeros to the largest cluster size's
    // multiple, as qemu reads past the end of an image.
    static constexpr unsigned long long padding = 2ull << 20;

    static std::string error(intptr_t* e)
    {
        return error_text(e, libqcow_error_backtrace_sprint, libqcow_error_free);
    }
    static int initialize(file** f, intptr_t** e) { return libqcow_file_initialize(f, e); }
    // The password must be known before the file is opened. libqcow takes any password: a wrong
    // one reads garbage.
    static int open(file* f, libbfio_handle_t* h, const container_context& context, intptr_t** e)
    {
        const char* password = context.password();
        const auto* bytes = reinterpret_cast<const uint8_t*>(password);
        if (password && libqcow_file_set_utf8_password(f, bytes, std::strlen(password), e) != 1)
            return -1;
        return libqcow_file_open_file_io_handle(f, h, LIBQCOW_OPEN_READ, e);
    }
    static bool open_data_files(file*, const block_ptr&, const container_context&, bfio_pool_ptr&)
    {
        return true;
    }
    // libqcow (20201213) reads the clusters that a version 3 image marks as zeroed from the
    // backing file instead.
    static std::string caveat(file* f, bool backed)
    {
        uint32_t version = 0;
        if (!backed || libqcow_file_get_format_version(f, &version, nullptr) != 1 || version < 3)
            return {};
        return "clusters that this version 3 image marks as zeroed are read from its backing "
               "file: where the disk was overwritten with zeros, older bytes may show";
    }
    static std::string parent_name(file* f)
    {
        uint8_t name[1024] = {};
        if (libqcow_file_get_utf8_backing_filename(f, name, sizeof name, nullptr) != 1)
            return {};
        return reinterpret_cast<const char*>(name);
    }
    static image_facts facts(file* f)
    {
        image_facts facts{{"format", "QCOW"}};
        uint32_t version = 0;
        if (libqcow_file_get_format_version(f, &version, nullptr) == 1)
            facts.emplace_back("format_version", std::to_string(version));
        facts.emplace_back("backing_file", parent_name(f));
        int snapshots = 0;
        if (libqcow_file_get_number_of_snapshots(f, &snapshots, nullptr) == 1)
            facts.emplace_back("number_of_snapshots", std::to_string(snapshots));
        return facts;
    }
    static bool reads(image_format format) { return format == image_format::qcow; }
    // libqcow (20201213) misreads the level-2 tables of version 1 that are not one cluster long
    // (qemu writes 32 KiB tables and 512-byte clusters on a backing file): the cluster bits and the
    // level-2 bits follow the first 32 bytes.
    static std::string misread(qv::rwb& block)
    {
        unsigned char head[34] = {};
        if (block.size() < sizeof head || !block.read(0, head, sizeof head) || head[7] != 1 ||
            head[33] + 3 == head[32])
            return {};
        return "its level-2 tables are not one cluster long, as qemu writes a version 1 image on "
               "a backing file, and libqcow misreads such an image: it cannot be read here";
    }
    // The cluster size, from the header: cluster bits after the first 32 bytes in version 1, after
    // the first 20 (as a 32-bit number) in versions 2 and 3. The smallest cluster when the header
    // says something else.
    static unsigned long long parent_read_unit(qv::rwb& block)
    {
        unsigned char head[36] = {};
        if (block.size() < sizeof head || !block.read(0, head, sizeof head))
            return 512;
        const unsigned long bits = head[7] == 1 ? head[32]
                                                : static_cast<unsigned long>(head[20]) << 24 |
                                                      head[21] << 16 | head[22] << 8 | head[23];
        return bits >= 9 && bits <= 21 ? 1ull << bits : 512;
    }
    static std::optional<block_ptr> without_parent(const block_ptr& block)
    {
        return without_backing_file(block);
    }
    static int set_parent(file* f, file* parent, intptr_t** e)
    {
        return libqcow_file_set_parent_file(f, parent, e);
    }
    static int media_size(file* f, size64_t* size, intptr_t** e)
    {
        return libqcow_file_get_media_size(f, size, e);
    }
    static ssize_t read(file* f, void* buffer, size_t count, off64_t offset, intptr_t** e)
    {
        return libqcow_file_read_buffer_at_offset(f, buffer, count, offset, e);
    }
    static int close(file* f, intptr_t** e) { return libqcow_file_close(f, e); }
    static int free(file** f, intptr_t** e) { return libqcow_file_free(f, e); }
};

} // namespace

std::shared_ptr<const byte_source> open_qcow_image(block_ptr block,
                                                   const container_context& context)
{
    parent_chain chain(block->name());
    return layered_image<qcow_library>::open(block, context, chain);
}

qcow_encryption encryption_of_qcow(qv::rwb& block)
{
    unsigned char head[40] = {};
    if (block.size() < sizeof head || !block.read(0, head, sizeof head))
        return qcow_encryption::none;
    // The encryption method follows the cluster size in version 1, the disk size after it.
    const unsigned int version = head[4] << 24 | head[5] << 16 | head[6] << 8 | head[7];
    const unsigned char* field = head + (version == 1 ? 36 : 32);
    const unsigned long method = static_cast<unsigned long>(field[0]) << 24 | field[1] << 16 |
                                 field[2] << 8 | field[3];
    return method == LIBQCOW_ENCRYPTION_METHOD_NONE      ? qcow_encryption::none
           : method == LIBQCOW_ENCRYPTION_METHOD_AES_128_CBC ? qcow_encryption::aes
                                                             : qcow_encryption::other;
}
