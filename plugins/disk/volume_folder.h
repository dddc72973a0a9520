// A volume that is not a range of the image (an APFS volume, which shares its container's
// blocks), as a folder of the items of a folder_source.
#pragma once

#include "folder_source.h"

#include "folder_row.h"

#include <qv/item.h>

#include <memory>
#include <string>

class volume_folder final : public folder_row {
public:
    volume_folder(std::string name, unsigned long long size,
                  std::shared_ptr<const folder_source> source)
        : name_(std::move(name)), size_(size), source_(std::move(source))
    {
    }

    const char* name() override { return name_.c_str(); }
    qv::enumerator<qv::item>* children() override { return source_->children(); }
    unsigned long long size() override { return size_; }
    qv::extents* extents() override { return nullptr; }
    // The name followed by nothing or a slash.
    const char* path_pattern() override;
    void destroy() override { delete this; }

private:
    ~volume_folder() = default;

    std::string name_;
    unsigned long long size_;
    std::shared_ptr<const folder_source> source_;
    std::string pattern_;
};
