// The size of an export before it begins, for the progress dialog's bar of the whole export.
#pragma once

#include "qv/widget/export/export_tally.h"

#include <qv/item.h>

#include <QList>

#include <optional>

class cancel_token;

// The files, folders and bytes that exporting items would write, counted from the plug-ins'
// listings and the items' sizes: no file's data is read. Listing a folder tree costs a small part
// of copying it (the plug-ins list from the file system's or the archive's directory), but a
// huge tree is not listed twice: past a bounded number of entries, or of time, or where a file
// has no size, or where a listing fails, the total is not known and nothing is returned. Throws
// cancelled once cancel is set. Worker thread.
std::optional<export_tally> count_export(const QList<qv::item*>& items, const cancel_token& cancel);
