// The walk of a listing down the items' tree: the rows that an export of the same items would
// give its manifest, without writing anything (the digests only where asked for, read from
// each file). Folders are read to their ends; a file is not entered. Worker thread.
#pragma once

#include "qv/widget/export/block_digests.h"
#include "qv/widget/export/manifest_entry.h"
#include "threading/cancel_token.h"

#include <qv/item.h>

#include <QByteArray>
#include <QString>

#include <vector>

struct listing_walk {
    const cancel_token& cancel;
    bool digests; // whether each file is read for its digests
    // Told of each file's reading; of the other rows as (rows so far, 0).
    digest_step step;
    std::vector<manifest_entry> rows = {};
};

// Adds the rows of item and everything below it; parent is the path of the folder that holds
// it below the listing's top (empty at the top), path the path that leads to it as
// jump_to_path reads paths (empty where none does). An entry that cannot be read gets a row
// that says why. Throws `cancelled`.
void list_item(qv::item& item, const QByteArray& parent, const QString& path, listing_walk& walk);

// Adds the rows of everything below folder, whose path below the listing's top is name (empty
// for the top itself).
void list_contents(qv::item& folder, const QByteArray& name, const QString& path,
                   listing_walk& walk);
