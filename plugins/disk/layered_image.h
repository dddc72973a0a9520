// The virtual disk of an image container whose library reads one file, and may stack it on a
// parent (a differencing VHD or VHDX, a qcow image with a backing file, a VMDK with a parent):
// libvhdi, libqcow and libvmdk, told apart by a traits class (see vhdi_image.h and its kin).
#pragma once

#include "bfio_block.h"
#include "byte_source.h"
#include "container_context.h"
#include "image_format.h"
#include "libyal.h"
#include "parent_chain.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

template <class Lib>
class layered_image final : public byte_source {
public:
    // The image in block, stacked on its parents, which are looked for by the names the images
    // record; null, with a trace, when one of them cannot be opened.
    static std::shared_ptr<const layered_image> open(block_ptr block,
                                                     const container_context& context,
                                                     parent_chain& chain);

    unsigned long long size() const override { return size_; }
    bool read(unsigned long long offset, char* buffer, std::size_t count) const override;
    // What the library tells of the image (its kind, identifiers and parent).
    image_facts facts() const override
    {
        std::lock_guard<std::mutex> hold(lock_);
        return Lib::facts(file_);
    }

    ~layered_image() override
    {
        if (file_) {
            Lib::close(file_, nullptr);
            Lib::free(&file_, nullptr);
        }
    }
    layered_image(const layered_image&) = delete;
    layered_image& operator=(const layered_image&) = delete;

private:
    layered_image() = default;
    bool open_file(block_ptr block, const container_context& context);
    bool open_parent(const std::string& own_name, const container_context& context,
                     parent_chain& chain);
    bool reach_past_parent(const block_ptr& block, const container_context& context);
    bool read_backed(unsigned long long offset, char* buffer, std::size_t count) const;

    typename Lib::file* file_ = nullptr;
    bfio_handle_ptr handle_;
    bfio_pool_ptr data_files_;
    std::shared_ptr<const layered_image> parent_;
    // The same image without its parent, which reads what lies past the parent's end: there the
    // libraries ask the parent for bytes it does not have, and libqcow asks again for ever.
    // Null when the parent is not smaller, or the library cannot open the image alone.
    std::shared_ptr<const layered_image> alone_;
    unsigned long long size_ = 0;
    // The bytes below which the library's reads never reach the end of a parent.
    unsigned long long covered_ = 0;
    // The most that one read may ask for at once on the parent's side without crossing a cluster
    // (0: any amount).
    unsigned long long unit_ = 0;
    mutable std::mutex lock_;
};

template <class Lib>
std::shared_ptr<const layered_image<Lib>> layered_image<Lib>::open(
    block_ptr block, const container_context& context, parent_chain& chain)
{
    std::shared_ptr<layered_image> image(new layered_image());
    const std::string name = block->name();
    if (!image->open_file(block, context))
        return nullptr;
    if (!Lib::open_data_files(image->file_, block, context, image->data_files_))
        return nullptr;
    if (!image->open_parent(name, context, chain))
        return nullptr;
    const std::string caveat = Lib::caveat(image->file_, image->parent_ != nullptr);
    if (!caveat.empty())
        context.trace_about(name, caveat);
    size64_t size = 0;
    intptr_t* error = nullptr;
    if (Lib::media_size(image->file_, &size, &error) != 1) {
        context.trace_about(name, std::string("the ") + Lib::format +
                                      " image has no size: " + Lib::error(error));
        return nullptr;
    }
    image->size_ = size;
    image->covered_ =
        image->parent_ ? std::min<unsigned long long>(size, image->parent_->covered_) : size;
    if (image->parent_)
        image->unit_ = Lib::parent_read_unit(*block);
    if (!image->reach_past_parent(block, context))
        return nullptr;
    return image;
}

template <class Lib>
bool layered_image<Lib>::open_file(block_ptr block, const container_context& context)
{
    const std::string name = block->name();
    const std::string misread = Lib::misread(*block);
    if (!misread.empty()) {
        context.trace_about(name, misread);
        return false;
    }
    bfio_handle_ptr handle = bfio_handle_of(block, Lib::padding);
    intptr_t* error = nullptr;
    if (!handle || Lib::initialize(&file_, &error) != 1 ||
        Lib::open(file_, handle.get(), context, &error) != 1) {
        context.trace_about(name, std::string("cannot be opened as a ") + Lib::format +
                                      " image: " + Lib::error(error));
        return false;
    }
    handle_ = std::move(handle);
    return true;
}

template <class Lib>
bool layered_image<Lib>::open_parent(const std::string& own_name,
                                     const container_context& context, parent_chain& chain)
{
    const std::string recorded = Lib::parent_name(file_);
    if (recorded.empty())
        return true;
    if (!chain.add(recorded, Lib::parent_word, context))
        return false;
    std::optional<block_ptr> block = context.locate(recorded);
    if (!block) {
        context.trace(std::string("the ") + Lib::parent_word + " " + last_name(recorded) +
                      " of " + own_name + " is missing; without it the image cannot be read");
        return false;
    }
    if (!Lib::reads(format_of(**block))) {
        context.trace(std::string("the ") + Lib::parent_word + " " + last_name(recorded) +
                      " of " + own_name + " is not a " + Lib::format +
                      " image, which cannot be read here");
        return false;
    }
    parent_ = open(*block, context, chain);
    if (!parent_)
        return false;
    intptr_t* error = nullptr;
    if (Lib::set_parent(file_, parent_->file_, &error) != 1) {
        context.trace(std::string("the ") + Lib::parent_word + " " + last_name(recorded) +
                      " does not fit " + own_name + ": " + Lib::error(error));
        return false;
    }
    return true;
}

// A parent smaller than the image reads as zeros past its end, as qemu reads it: what lies there
// is the image's own, read from the image alone where the library has a way to open it alone.
template <class Lib>
bool layered_image<Lib>::reach_past_parent(const block_ptr& block,
                                           const container_context& context)
{
    if (!parent_ || parent_->size_ >= size_)
        return true;
    const std::optional<block_ptr> own = Lib::without_parent(block);
    if (!own)
        return true;
    if (parent_->covered_ < parent_->size_) {
        const std::string name = block->name();
        context.trace(std::string("the ") + Lib::parent_word + " " +
                      last_name(Lib::parent_name(file_)) + " of " + name +
                      " is larger than its own " + Lib::parent_word + " and smaller than " + name +
                      ", which cannot be read here");
        return false;
    }
    std::shared_ptr<layered_image> alone(new layered_image());
    if (!alone->open_file(*own, context) ||
        !Lib::open_data_files(alone->file_, *own, context, alone->data_files_))
        return false;
    alone->size_ = alone->covered_ = size_;
    alone_ = std::move(alone);
    return true;
}

template <class Lib>
bool layered_image<Lib>::read(unsigned long long offset, char* buffer, std::size_t count) const
{
    if (offset > size_ || count > size_ - offset)
        return false;
    const unsigned long long backed = alone_ ? parent_->size_ : size_;
    if (offset + count <= backed)
        return read_backed(offset, buffer, count);
    const std::size_t below = offset < backed ? static_cast<std::size_t>(backed - offset) : 0;
    return read_backed(offset, buffer, below) &&
           alone_->read(offset + below, buffer + below, count - below);
}

// libqcow (20201213) takes the rest of a read from the parent where a cluster is not the image's
// own, its own clusters after it included: a read never crosses a cluster there.
template <class Lib>
bool layered_image<Lib>::read_backed(unsigned long long offset, char* buffer,
                                     std::size_t count) const
{
    std::lock_guard<std::mutex> hold(lock_);
    return read_range(size_, offset, buffer, count, [this](char* at, std::size_t n, off64_t from) {
        const auto start = static_cast<unsigned long long>(from);
        if (unit_ != 0)
            n = static_cast<std::size_t>(std::min<unsigned long long>(n, unit_ - start % unit_));
        return Lib::read(file_, at, n, from, nullptr);
    });
}
