// The state of an item whose plug-in predates qv::item::state, as its icon shows it.
#pragma once

#include <qv/item.h>

// The plug-ins of the earlier releases tell a deleted, an encrypted or a linked entry only by
// the name of its icon's image: "file_deleted.xpm", "file_encrypted.xpm", and the link pictures
// ("file_link.xpm", "folder_link.xpm", "folder_link_locked.xpm", "link_broken.xpm"). 0 for any
// other icon, an icon given as data, and none. Asks the item for its icon and releases it.
qv::item_state icon_state(qv::item& item);
