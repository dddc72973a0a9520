// The volumes of a multi-volume archive (see volume_name.h) whose first volume is opened (for a
// split zip: any of its .z01 and its .zip): each found beside the opened one by its name, and
// one that the headers say must come asked for by that name. A set whose volumes do not all
// come says which is missing; it is read as far as its volumes go, and a file that continues in
// a missing volume fails its read (libarchive's data ends early).
#pragma once

#include <qv/item.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct volume_set {
    std::vector<std::shared_ptr<qv::rwb>> volumes;  // in order, the opened one among them
    std::string missing;  // the name of the first volume neither found nor picked; empty if none
};

// The set that opened begins; nothing when it is a single archive or no archive of the formats
// that come in volumes.
std::optional<volume_set> gather_volumes(const std::shared_ptr<qv::rwb>& opened, qv::open_info& info,
                                         qv::callbacks* cb);
