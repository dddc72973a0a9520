/*
 * Turns an image container into the items of its virtual disk. The format picks the opener that
 * presents the disk as a byte_source, TSK reads the contents from that, and image_tops has the
 * last hand on the items. A qcow image with its own AES goes through a loop of passwords first,
 * and one with another encryption yields a single notice row. info is destroyed only once there
 * are items to return, so after a null result the caller still has it.
 */
#include "container_open.h"

#include "ewf_image.h"
#include "image_contents.h"
#include "image_top.h"
#include "notice_item.h"
#include "password_prompt.h"
#include "qcow_image.h"
#include "vhdi_image.h"
#include "vmdk_image.h"

// Shared with the local files plug-in.
#include "single_enum.h"

namespace {

// Null when the opener fails, and for raw, which has no container to open. first comes by value,
// so the password loop can pass the same block again on each try.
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

// What the virtual disk holds; empty, with a trace when quiet is not set, when TSK reads nothing.
image_contents contents_of(image_format format, const std::shared_ptr<const byte_source>& disk,
                           const container_context& context, qv::callbacks* cb, bool quiet)
{
    std::shared_ptr<tsk_image> image = tsk_image::open(disk, context.name(), cb);
    // An image that TSK cannot open is treated like one without contents, so both end in the same
    // reset and trace below.
    image_contents contents = image ? read_contents(image) : image_contents{};
    if (!contents.items) {
        // TSK keeps its last error until it is reset, and a later call could otherwise report this
        // one.
        tsk_error_reset();
        if (!quiet)
            context.trace(std::string("the virtual disk of the ") + name_of(format) + " image (" +
                          std::to_string(disk->size()) +
                          " bytes) holds no partition table or file system that can be read");
        return {};
    }
    // A disk that is too short is traced but still shown: contents that end at 1200 on a disk of
    // 1000 bytes give "(1000 of 1200 bytes)".
    if (contents.end > disk->size())
        image->trace("the virtual disk ends before its contents do (" +
                     std::to_string(disk->size()) + " of " + std::to_string(contents.end) +
                     " bytes)");
    contents.items = image_tops(contents.items, disk);
    return contents;
}

// A qcow image encrypted with its own AES: libqcow opens it with any password, and a wrong one
// reads garbage, so a password is taken when a partition table or a file system is found with
// it. A cancelled prompt leaves one row that says so.
qv::enumerator<qv::item>* open_encrypted_qcow(block_ptr first, container_context& context,
                                              qv::callbacks* cb)
{
    password_prompt prompt(cb, "the encrypted qcow image " + context.name());
    while (const char* password = prompt.next()) {
        context.use_password(password);
        std::shared_ptr<const byte_source> disk = virtual_disk(image_format::qcow, first, context);
        // The context holds only the pointer, so it is cleared before the prompt moves on to
        // another password.
        context.use_password(nullptr);
        // Since any password opens the image, a failure here has another cause, and asking again
        // would not help.
        if (!disk)
            return nullptr;
        // Quiet, because finding nothing is the normal outcome of a wrong password and each try
        // would add a trace.
        if (image_contents contents = contents_of(image_format::qcow, disk, context, cb, true);
            contents.items)
            return contents.items;
    }
    context.trace("no password given for the encrypted qcow image; it is not read");
    return new single_enum<qv::item>(new notice_item("qcow image, encrypted: no password given"));
}

} // namespace

qv::enumerator<qv::item>* open_container(image_format format, block_ptr first,
                                         qv::open_info* info, qv::callbacks* cb)
{
    container_context context(info, cb, first->name());
    const qcow_encryption encryption =
        format == image_format::qcow ? encryption_of_qcow(*first) : qcow_encryption::none;
    qv::enumerator<qv::item>* items = nullptr;
    if (encryption == qcow_encryption::aes) {
        items = open_encrypted_qcow(first, context, cb);
    } else if (encryption == qcow_encryption::other) {
        const std::string refusal = "qcow image encrypted with LUKS, which cannot be opened here";
        context.trace("the image is a " + refusal);
        items = new single_enum<qv::item>(new notice_item(refusal));
    } else if (std::shared_ptr<const byte_source> disk = virtual_disk(format, first, context)) {
        items = contents_of(format, disk, context, cb, false).items;
    }
    // A notice row counts as items too, so info is also released for an encrypted image that was
    // not read.
    if (items)
        info->destroy();
    return items;
}
