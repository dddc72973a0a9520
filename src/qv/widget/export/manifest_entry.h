// One row of an export's manifest: what the export wrote (or left out), where it came from, and
// everything the entry's plug-in says of it.
#pragma once

#include "qv/widget/export/entry_meta.h"
#include "qv/widget/export/file_hasher.h"

#include <qv/item.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct manifest_extent {
    unsigned int space;
    std::uint64_t offset, length;
};

struct manifest_entry {
    enum kind { file, folder, link, other };

    // The bytes of its path below the folder the user chose, as written.
    QByteArray exported;
    // The path that leads to it as jump_to_path reads paths; empty where none does.
    QString source;
    kind type = other;
    std::optional<std::uint64_t> size;
    // Indexed by qv::time_kind: modified, accessed, changed, created.
    std::array<std::optional<qv::instant>, 4> times;
    std::optional<unsigned int> mode;
    std::optional<std::pair<unsigned long long, unsigned long long>> owner; // user, group
    std::optional<std::pair<unsigned long long, unsigned int>> identifier;  // number, sequence
    qv::item_state state = 0;
    QByteArray link_target; // as the link stores it
    std::vector<manifest_extent> extents;
    std::optional<file_digests> digests;
    // Why it was not written, in words; empty when it was.
    QString left_out;
};

// What item says of itself, with its mode and meta as the export read them.
manifest_entry describe_entry(qv::item& item, std::optional<unsigned int> mode,
                              const entry_meta& meta);

// The path of child below a parent whose path is parent_path, as row_path makes it: its plain
// pattern as it is, "/" and its name for an expression; empty where the parent has none.
QString child_source_path(const QString& parent_path, qv::item& child);
