// The top level of an image container's contents: each item answers
// qv::item::image with what the image says of itself, and forwards every other
// slot to the item it wraps.
#pragma once

#include "byte_source.h"

#include <qv/item.h>

#include <memory>

// Wraps items (owned by the caller, taken) so that each item it gives answers
// for media; null for null.
qv::enumerator<qv::item>* image_tops(
    qv::enumerator<qv::item>* items, std::shared_ptr<const byte_source> media);
