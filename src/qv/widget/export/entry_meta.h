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

// The entry's mode as its plug-in gives it (see qv::item::mode); none where it does not say.
std::optional<unsigned int> mode_of(qv::item& item);

// The item's meta data, with its mode as mode_of gave it. Throws std::invalid_argument for a
// modification time whose text is malformed, before anything is written for the item; a time
// that names no real instant (month 13) counts as none.
entry_meta meta_of(qv::item& item, std::optional<unsigned int> mode);

// The file type in mode (one of the qv::mode_* types), or 0 where there is none.
unsigned int file_type(std::optional<unsigned int> mode);

// The permission bits that an exported file (or folder) gets: the source's without the set-id
// and sticky bits, so never wider than the source; where the source keeps none, what a new
// file (or folder) gets under the process's umask.
unsigned int file_permissions(const entry_meta& meta);
unsigned int folder_permissions(const entry_meta& meta);
