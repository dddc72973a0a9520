// An image as The Sleuth Kit reads it: its bytes come from a byte_source through TSK's external
// image interface, so that a local file, a partition of another image or a file inside an archive
// all read the same way.
#pragma once

#include "byte_source.h"

#include <qv/item.h>

#include <tsk/libtsk.h>

#include <memory>
#include <string>

class image_places;

class tsk_image {
public:
    // Null, with TSK's error set, when TSK refuses the image (for example, size 0).
    // cb receives the traces of everything read from the image; it must outlive the image.
    static std::shared_ptr<tsk_image> open(std::shared_ptr<const byte_source> bytes,
                                           std::string name, qv::callbacks* cb);

    TSK_IMG_INFO* info() const { return info_; }
    unsigned long long size() const { return bytes_->size(); }
    // The image's name (its first block's name), for traces.
    const std::string& name() const { return name_; }
    // The number of the extent space of this image: different for every image opened in this
    // process, so that the offsets of two images never meet in one space.
    unsigned int space() const { return space_; }
    // What lies where in the image, as far as it has been learnt.
    image_places& places() const { return *places_; }
    // Where the traces go, and the questions to the user.
    qv::callbacks* callbacks() const { return cb_; }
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
    std::unique_ptr<image_places> places_;
    TSK_IMG_INFO* info_ = nullptr;
};
