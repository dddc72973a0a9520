// The sole owner of a plug-in item: released with destroy() when the owner goes. A tree row and a
// read listing hold their items so, without the control block of a shared pointer per item.
#pragma once

#include <qv/item.h>

#include <memory>

using owned_item = std::unique_ptr<qv::item, qv::delete_destroyable>;
