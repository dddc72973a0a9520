// What lies at each byte of one image: its layout, noted when the image is opened, and what the
// walks of its file systems have learnt, kept for as long as the image is open.
#pragma once

#include "fs_places.h"

#include <qv/item.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class tsk_image;

struct place {
    qv::place_kind kind = qv::place_unknown;
    std::string path;
};

// What a stretch of the image holds that is neither a file system nor plain bytes: the logical
// volumes of an LVM2 physical volume.
class nested_places {
public:
    virtual ~nested_places() = default;
    // What lies at offset of image, with a path from the stretch down.
    virtual place find(const std::shared_ptr<tsk_image>& image, unsigned long long offset,
                       qv::progress& progress) const = 0;
};

// One stretch of the image as its top level lists it.
struct volume_place {
    enum class content { unallocated, metadata, raw, file_system, nested };
    unsigned long long start;
    unsigned long long length;
    // "/2" for partition 2; "" for a file system that fills the image, or a partition table
    std::string path;
    content holds;
    // What tells the places inside a nested stretch.
    std::shared_ptr<const nested_places> inner = nullptr;
};

class image_places {
public:
    // The stretches that the image's top level lists, and its partition tables; partitioned when
    // a partition table lists them, not when one file system fills the image. Stretches may
    // overlap (TSK's unallocated space includes the tables in it): the shortest one that holds a
    // position tells.
    void set_volumes(std::vector<volume_place> volumes, bool partitioned);
    // What lies at offset of image (whose places these are). A file system is walked on its first
    // question; place_unknown when progress stopped the walk, which then counts as not done.
    place find(const std::shared_ptr<tsk_image>& image, unsigned long long offset,
               qv::progress& progress);

private:
    place in_file_system(const std::shared_ptr<tsk_image>& image, const volume_place& volume,
                         unsigned long long offset, qv::progress& progress);
    const fs_places* walked(const std::shared_ptr<tsk_image>& image, const volume_place& volume,
                            qv::progress& progress);

    std::vector<volume_place> volumes_;
    bool partitioned_ = false;
    std::map<unsigned long long, fs_places> walked_;  // by the file system's start
};

// The answer of locate for an item of image: null (place_unknown) for another space, else the
// path of what lies at offset, kept in text. Also what the plug-in's items return.
const char* locate_in(const std::shared_ptr<tsk_image>& image, unsigned int space,
                      unsigned long long offset, qv::progress* progress, qv::place_kind* kind,
                      std::string& text);
