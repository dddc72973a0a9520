// A row's child items, read from the plug-in's enumerator before the row makes its rows: on the
// UI thread when a folder opens, on the worker when an operation reads them, so that a long
// listing there can be cancelled and the UI thread meets the plug-in only when the worker waits.
#pragma once

#include "qv/widget/rows/owned_item.h"

#include <qv/item.h>

#include <QString>

#include <exception>
#include <string>
#include <vector>

class cancel_token;

struct child_list {
    std::vector<owned_item> items; // in the order the plug-in delivered them
    QString failure; // why the listing ended early or could not be had; empty when it did not fail
    std::string reports; // what the plug-ins traced meanwhile (see trace_capture)
    bool listed = true; // false when no listing could be had at all
};

// Reads children to its end. A failure of the enumerator is traced and ends the read, keeping
// the items before it. With cancel, the token is tested before each entry, and a set token
// throws cancelled.
child_list read_child_list(qv::destroyable_ptr<qv::enumerator<qv::item>> children,
                           const cancel_token* cancel = nullptr);

// The children of item as a row lists them: item.children(), read as read_child_list does. A
// listing that cannot be had is traced and said as the list's failure; a link's is said without a
// trace, as nothing failed.
child_list list_children(qv::item& item, const cancel_token* cancel = nullptr);

// Why the row of item, a symbolic link (its link_target() is not null), gives nothing: links are
// shown, not followed.
QString link_refusal(qv::item& item);

// What a failed listing says: the exception's text, or ours where it has none worth showing.
QString listing_failure_text(const std::exception& failure);
