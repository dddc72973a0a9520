// What an export copies of an entry besides its data: its permission bits and its times, as
// its plug-in knows them.
#pragma once

#include <qv/item.h>

#include <optional>

struct entry_meta {
    // The source's permission bits; none where the source keeps none.
    std::optional<unsigned int> permissions;
    std::optional<qv::instant> modified;
    std::optional<qv::instant> accessed;
};

// The item's meta data. Throws std::invalid_argument for a modification time whose text is
// malformed, before anything is written for the item; a time that names no real instant (month
// 13) counts as none.
entry_meta meta_of(qv::item& item);

// The entry's file type (one of the qv::mode_* types), or 0 where its plug-in does not say.
unsigned int file_type_of(qv::item& item);

// The permission bits that an exported file (or folder) gets: the source's without the set-id
// and sticky bits, so never wider than the source; where the source keeps none, what a new
// file (or folder) gets under the process's umask.
unsigned int file_permissions(const entry_meta& meta);
unsigned int folder_permissions(const entry_meta& meta);
