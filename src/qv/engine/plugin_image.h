// The engine's wrapper of what a plug-in's image says of itself.
#pragma once

#include "qv/engine/plugin_callbacks.h"

#include <memory>

// Forwards to the plug-in's object; the media block it hands out is wrapped as the item's blocks
// are, so that it may outlive the item it came from.
class plugin_image final : public qv::image_info {
public:
    // Takes ownership of image (not null).
    plugin_image(qv::image_info* image, std::shared_ptr<plugin_callbacks> callbacks);

    void destroy() override;
    const char* facts() override { return image_->facts(); }
    qv::rwb* media() override;

private:
    ~plugin_image();

    qv::image_info* image_;
    std::shared_ptr<plugin_callbacks> callbacks_;
};
