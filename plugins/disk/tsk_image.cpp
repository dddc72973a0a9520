/*
 * Connects a byte_source to TSK's external image interface. The constructor gives TSK an
 * external_image, whose callbacks read from the source and count failures; once opened, it belongs
 * to TSK until tsk_img_close() calls close_image(). An image opened inside another also carries
 * the chain of placements that leads out to the outermost image, which outer_ranges() and
 * outermost() follow.
 */
#include "tsk_image.h"

#include "image_places.h"

#include <atomic>
#include <new>

// Exported by libtsk but declared only in its internal headers; an external image's close must
// release the cache lock that tsk_img_open_external initialised.
extern "C" void tsk_deinit_lock(tsk_lock_t* lock);

namespace {

// TSK_IMG_INFO must come first: TSK hands our callbacks a pointer to it.
struct external_image {
    TSK_IMG_INFO info;
    // Borrowed from the tsk_image, whose destructor closes info_ before its bytes_ member is
    // released.
    const byte_source* bytes;
    std::atomic<unsigned long long> failed_reads;
};

ssize_t read_image(TSK_IMG_INFO* img, TSK_OFF_T offset, char* buffer, size_t length)
{
    const byte_source& bytes = *reinterpret_cast<external_image*>(img)->bytes;
    if (offset < 0 || static_cast<unsigned long long>(offset) >= bytes.size()) {
        ++reinterpret_cast<external_image*>(img)->failed_reads;
        return -1;
    }
    // TSK reads whole cache lines and expects a short count at the end of the image.
    const unsigned long long left = bytes.size() - static_cast<unsigned long long>(offset);
    // In an image of 1000 bytes, a read of 512 at 900 gives 100.
    const size_t count = left < length ? static_cast<size_t>(left) : length;
    if (bytes.read(static_cast<unsigned long long>(offset), buffer, count))
        return static_cast<ssize_t>(count);
    ++reinterpret_cast<external_image*>(img)->failed_reads;
    return -1;
}

void close_image(TSK_IMG_INFO* img)
{
    tsk_deinit_lock(&img->cache_lock);
    delete reinterpret_cast<external_image*>(img);
}

void print_image(TSK_IMG_INFO*, FILE*)
{
}

unsigned int next_space()
{
    // Incremented before use, so the first image gets 1. Being atomic, it gives two threads
    // different numbers.
    static std::atomic<unsigned int> last{0};
    return ++last;
}

} // namespace

std::shared_ptr<tsk_image> tsk_image::open(std::shared_ptr<const byte_source> bytes,
                                           std::string name, qv::callbacks* cb)
{
    std::shared_ptr<tsk_image> image(new tsk_image(std::move(bytes), std::move(name), cb));
    // The constructor reports a refusal only by leaving info_ null.
    return image->info_ ? image : nullptr;
}

std::shared_ptr<tsk_image> tsk_image::open_inside(const std::shared_ptr<tsk_image>& outer,
                                                  std::shared_ptr<const byte_source> bytes,
                                                  std::shared_ptr<const image_placement> placement,
                                                  std::string name)
{
    std::shared_ptr<tsk_image> image = open(std::move(bytes), std::move(name), outer->cb_);
    if (!image)
        return nullptr;
    // Takes outer's extent_space_ rather than its space_, so that images nested several deep all
    // use the outermost one's space.
    image->extent_space_ = outer->extent_space_;
    image->outer_ = outer;
    image->placements_.push_back(std::move(placement));
    // Nearest first: for C inside B inside A, C holds the placement of C in B, then that of B in
    // A.
    image->placements_.insert(image->placements_.end(), outer->placements_.begin(),
                              outer->placements_.end());
    return image;
}

byte_ranges tsk_image::outer_ranges(byte_ranges ranges) const
{
    // Each step's result is the next step's input, so the order from the inside out matters.
    for (const auto& placement : placements_)
        ranges = placement->outer(ranges);
    return ranges;
}

std::shared_ptr<tsk_image> tsk_image::outermost(const std::shared_ptr<tsk_image>& self) const
{
    if (placements_.empty())
        return self;
    // Climbs one image at a time through weak pointers; if any image on the way has been closed,
    // the answer is null.
    std::shared_ptr<tsk_image> outer = outer_.lock();
    return outer ? outer->outermost(outer) : nullptr;
}

tsk_image::tsk_image(std::shared_ptr<const byte_source> bytes, std::string name,
                     qv::callbacks* cb)
    : bytes_(std::move(bytes)), name_(std::move(name)), cb_(cb), space_(next_space()),
      extent_space_(space_),
      places_(std::make_unique<image_places>())
{
    // Value-initialised: the struct is large (TSK's read cache), so it lives on the heap.
    auto* ext = new (std::nothrow) external_image();
    // TSK takes the size as a signed 64-bit number, so a larger one cannot be passed on. info_
    // stays null, which open() turns into a null image.
    if (!ext || bytes_->size() == 0 || bytes_->size() > 0x7fffffffffffffffull) {
        delete ext;
        return;
    }
    ext->info.tag = TSK_IMG_INFO_TAG;
    ext->bytes = bytes_.get();
    info_ = tsk_img_open_external(ext, static_cast<TSK_OFF_T>(bytes_->size()), 512, read_image,
                                  close_image, print_image);
    // After a refusal the struct is still ours to delete; after a success close_image() does it.
    if (!info_)
        delete ext;
}

tsk_image::~tsk_image()
{
    if (info_)
        tsk_img_close(info_);
}

unsigned long long tsk_image::failed_reads() const
{
    return info_ ? reinterpret_cast<const external_image*>(info_)->failed_reads.load() : 0;
}

void tsk_image::trace_tsk_error(const std::string& what) const
{
    const char* error = tsk_error_get();
    // The message must be used before the reset below clears it.
    trace(what + ": " + (error ? error : "unknown error"));
    tsk_error_reset();
}

void tsk_image::trace(const std::string& what) const
{
    const std::string line = name_ + ": " + what + '\n';
    cb_->trace(line.c_str());
}
