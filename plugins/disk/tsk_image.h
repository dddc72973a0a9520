// An image as The Sleuth Kit reads it: its bytes come from a byte_source through TSK's external
// image interface, so that a local file, a partition of another image or a file inside an archive
// all read the same way.
#pragma once

#include "byte_ranges.h"
#include "byte_source.h"

#include <qv/item.h>

#include <tsk/libtsk.h>

#include <memory>
#include <string>
#include <vector>

class image_places;

// Where the bytes of an image that is made of ranges of another one (a logical volume) lie in
// that other image.
class image_placement {
public:
    virtual ~image_placement() = default;
    // The ranges of the other image that hold the given ranges of this one, in order.
    virtual byte_ranges outer(const byte_ranges& inner) const = 0;
};

class tsk_image {
public:
    // Null, with TSK's error set, when TSK refuses the image (for example, size 0).
    // cb receives the traces of everything read from the image; it must outlive the image.
    static std::shared_ptr<tsk_image> open(std::shared_ptr<const byte_source> bytes,
                                           std::string name, qv::callbacks* cb);
    // The same for an image whose bytes are ranges of outer, which placement tells. Its items'
    // extents are then offsets in the outermost image. The image does not keep outer open.
    static std::shared_ptr<tsk_image> open_inside(const std::shared_ptr<tsk_image>& outer,
                                                  std::shared_ptr<const byte_source> bytes,
                                                  std::shared_ptr<const image_placement> placement,
                                                  std::string name);

    TSK_IMG_INFO* info() const { return info_; }
    unsigned long long size() const { return bytes_->size(); }
    // The image's name (its first block's name), for traces.
    const std::string& name() const { return name_; }
    // The number of the extent space of this image: different for every image opened in this
    // process, so that the offsets of two images never meet in one space.
    unsigned int space() const { return space_; }
    // The space of the outermost image, in which the extents of this image's items lie.
    unsigned int extent_space() const { return extent_space_; }
    // Where ranges of this image lie in the outermost image.
    byte_ranges outer_ranges(byte_ranges ranges) const;
    // How many images this one lies inside.
    std::size_t depth() const { return placements_.size(); }
    // The outermost image; null when it has been closed.
    std::shared_ptr<tsk_image> outermost(const std::shared_ptr<tsk_image>& self) const;
    // The bytes the image reads.
    const std::shared_ptr<const byte_source>& bytes() const { return bytes_; }
    // What lies where in the image, as far as it has been learnt.
    image_places& places() const { return *places_; }
    // Where the traces go, and the questions to the user.
    qv::callbacks* callbacks() const { return cb_; }
    // How many of TSK's reads of the image's bytes have failed so far. TSK reads a file's data
    // as zeros where the image cannot give its bytes, and says nothing: a reader of a file
    // compares this before and after.
    unsigned long long failed_reads() const;
    // One trace line "<image name>: <what>: <TSK's last error>", and TSK's error cleared.
    void trace_tsk_error(const std::string& what) const;
    // One trace line "<image name>: <what>".
    void trace(const std::string& what) const;
    // Reads from the image's own bytes (not through TSK's cache).
    bool read(unsigned long long offset, char* buffer, std::size_t count) const
    {
        return bytes_->read(offset, buffer, count);
    }

    ~tsk_image();
    tsk_image(const tsk_image&) = delete;
    tsk_image& operator=(const tsk_image&) = delete;

private:
    tsk_image(std::shared_ptr<const byte_source> bytes, std::string name, qv::callbacks* cb);

    std::shared_ptr<const byte_source> bytes_;
    std::string name_;
    qv::callbacks* cb_;
    unsigned int space_;
    unsigned int extent_space_;
    // For an image inside another: the image it lies in, and the placements from this image
    // out to the outermost one.
    std::weak_ptr<tsk_image> outer_;
    std::vector<std::shared_ptr<const image_placement>> placements_;
    std::unique_ptr<image_places> places_;
    TSK_IMG_INFO* info_ = nullptr;
};
