/*
 * Looks the name of the item's icon up in a fixed table by exact, case-sensitive comparison and
 * returns the matching state, or 0.
 */
#include "qv/engine/icon_state.h"

#include <cstring>
#include <memory>

namespace {

struct marked_icon {
    const char* name;
    qv::item_state state;
};

const marked_icon marked_icons[] = {
    {"file_deleted.xpm", qv::state_deleted},    {"file_encrypted.xpm", qv::state_encrypted},
    {"file_link.xpm", qv::state_link},          {"folder_link.xpm", qv::state_link},
    {"folder_link_locked.xpm", qv::state_link}, {"link_broken.xpm", qv::state_link},
};

} // namespace

qv::item_state icon_state(qv::item& item)
{
    // Holds the icon until return, because name is borrowed from it and is still read in the loop
    // below.
    const std::unique_ptr<qv::icon, qv::delete_destroyable> icon(item.icon());
    const char* name = icon ? icon->name() : nullptr;
    if (!name)
        return 0;
    for (const marked_icon& marked : marked_icons) {
        if (std::strcmp(name, marked.name) == 0)
            return marked.state;
    }
    return 0;
}
