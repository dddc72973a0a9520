// The listing pass of an archive that open accepts: every entry's header read once, in archive
// order, into the session's entry tree.
#pragma once

#include "archive_session.h"

enum class listing_result {
    declined,  // not an archive that libarchive reads: the next plug-in is asked
    listed,    // the tree holds what could be read (all of it, or up to a damaged entry)
};

// cb shows the warning about an archive whose encryption cannot be undone here.
listing_result list_entries(archive_session& session, qv::callbacks* cb);
