// Items held in memory, for tests and benchmarks of the tree rows without an engine: each item
// is described by an item_spec, and every object made or released is counted, so a test can
// prove that the rows release everything exactly once.
#pragma once

#include <qv/item.h>

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

struct extent_spec {
    unsigned int space;
    unsigned long long start;
    unsigned long long length;
};

struct item_spec {
    QByteArray name;
    bool folder = false;
    unsigned long long size = qv::no_size;
    QByteArray modified;        // empty: no time
    qv::item_flags flags = qv::flag_exportable;
    QByteArray pattern;         // empty: no path pattern
    QByteArray icon_name;       // an image of the icons folder
    QByteArray icon_data;       // an image in memory, used when icon_name is empty
    bool has_icon = false;
    QList<extent_spec> extents;
    // Children of a folder; null children() when unset.
    std::optional<QList<item_spec>> children;
    // A child list that fails after this many items (std::runtime_error "enumeration failed").
    int fail_after = -1;
    // What the item answers to the slots of the third contract; unset: not known.
    std::optional<qv::instant> times[4]; // by qv::time_kind
    std::optional<unsigned int> mode;
    std::optional<unsigned long long> user, group;
    std::optional<unsigned long long> number;
    unsigned int sequence = 0;
};

// Live objects made by make_item and everything obtained through them.
int memory_items_alive();
// How many times children() was called on any memory item.
int memory_children_calls();
// How many times refresh() was called on any memory item.
int memory_refresh_calls();

// A new item described by spec, owned by the caller.
qv::item* make_item(const item_spec& spec);

// Convenience for the common shapes.
item_spec file_spec(const char* name, unsigned long long size = 0, const char* modified = "");
item_spec folder_spec(const char* name, QList<item_spec> children = {});
