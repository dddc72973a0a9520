// An opened image as the top-level items of its contents give it
// (qv::item::image): the facts its container records and its whole media as one
// readable block.
#pragma once

#include "byte_source.h"

#include <qv/item.h>

#include <memory>
#include <string>

class image_record final : public qv::image_info {
public:
    explicit image_record(std::shared_ptr<const byte_source> media);

    void destroy() override { delete this; }
    const char* facts() override { return facts_.c_str(); }
    qv::rwb* media() override;

private:
    ~image_record() = default;

    std::shared_ptr<const byte_source> media_;
    std::string facts_;
};
