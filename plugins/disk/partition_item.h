// One entry of a volume system: an allocated partition or a stretch of unallocated space.
#pragma once

#include "file_system.h"
#include "folder_source.h"
#include "tsk_image.h"

#include <qv/item.h>

#include <memory>
#include <string>

class partition_item final : public qv::item {
public:
    // Bytes [start, start + length) of image, named name. fs is the file system found there, or
    // null: then the partition is a file whose one block is its bytes (to export, or to enter
    // and let another plug-in read). index begins the name, and a jump may name the partition
    // by it alone.
    partition_item(std::shared_ptr<tsk_image> image, std::shared_ptr<file_system> fs,
                   unsigned long long start, unsigned long long length, std::string name,
                   std::string index);
    // The same, as a folder whose items come from source.
    partition_item(std::shared_ptr<tsk_image> image, unsigned long long start,
                   unsigned long long length, std::string name, std::string index,
                   std::shared_ptr<const folder_source> source);

    const char* name() override { return name_.c_str(); }
    // The root folder of the file system, or the source's items; null without either.
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override;
    // The partition's bytes when it has no file system that we read; null otherwise.
    qv::enumerator<qv::rwb>* rwbs() override;
    const char* open_with() override { return nullptr; }
    bool is_folder() override { return fs_ || source_; }
    unsigned long long size() override { return length_; }
    const char* modified() override { return nullptr; }
    // The whole partition, as one range of the image.
    qv::extents* extents() override;
    qv::item_flags flags() override { return qv::flag_plain_name | qv::flag_exportable; }
    qv::item* find(qv::find_key) override { return nullptr; }
    void refresh() override {}
    // "/<index>" followed by the rest of the name or nothing: "/2" leads to "2 Linux (64 MiB)".
    const char* path_pattern() override;
    // What lies at offset of the image's space (see image_places.h).
    const char* locate(unsigned int space, unsigned long long offset, qv::progress* progress,
                       qv::place_kind* kind) override;
    void destroy() override { delete this; }

private:
    ~partition_item() = default;

    std::shared_ptr<tsk_image> image_;
    std::shared_ptr<file_system> fs_;
    std::shared_ptr<const folder_source> source_;
    unsigned long long start_;
    unsigned long long length_;
    std::string name_;
    std::string index_;
    std::string pattern_;
    std::string place_;  // backs the last locate() result
};
