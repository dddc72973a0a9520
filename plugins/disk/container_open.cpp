#include "container_open.h"

#include "ewf_image.h"
#include "image_contents.h"
#include "qcow_image.h"
#include "vhdi_image.h"
#include "vmdk_image.h"

namespace {

std::shared_ptr<const byte_source> virtual_disk(image_format format, block_ptr first,
                                                const container_context& context)
{
    switch (format) {
    case image_format::ewf: return ewf_image::open(first, context);
    case image_format::vmdk: return open_vmdk_image(first, context);
    case image_format::vhd:
    case image_format::vhdx: return open_vhdi_image(first, context);
    case image_format::qcow: return open_qcow_image(first, context);
    case image_format::raw: break;
    }
    return nullptr;
}

} // namespace

qv::enumerator<qv::item>* open_container(image_format format, block_ptr first,
                                         qv::open_info* info, qv::callbacks* cb)
{
    const container_context context(info, cb, first->name());
    std::shared_ptr<const byte_source> disk = virtual_disk(format, first, context);
    if (!disk)
        return nullptr;
    std::shared_ptr<tsk_image> image = tsk_image::open(disk, context.name(), cb);
    image_contents contents = image ? read_contents(image) : image_contents{};
    if (!contents.items) {
        tsk_error_reset();
        context.trace(std::string("the virtual disk of the ") + name_of(format) + " image (" +
                      std::to_string(disk->size()) +
                      " bytes) holds no partition table or file system that can be read");
        return nullptr;
    }
    if (contents.end > disk->size())
        image->trace("the virtual disk ends before its contents do (" +
                     std::to_string(disk->size()) + " of " + std::to_string(contents.end) +
                     " bytes)");
    info->destroy();
    return contents.items;
}
