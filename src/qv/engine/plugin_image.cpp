/*
 * Owns the plug-in's image object until destruction, and hands its callbacks share to each media
 * block it wraps.
 */
#include "qv/engine/plugin_image.h"

#include "qv/engine/plugin_rwbs.h"

plugin_image::plugin_image(qv::image_info* image, std::shared_ptr<plugin_callbacks> callbacks)
    : image_(image), callbacks_(std::move(callbacks))
{
}

plugin_image::~plugin_image()
{
    image_->destroy();
}

void plugin_image::destroy()
{
    delete this;
}

qv::rwb* plugin_image::media()
{
    return wrapped_block(image_->media(), callbacks_);
}
