// An export run by a test through the explorer's own operation, with the box that ends it
// answered, so that a test fails instead of waiting for someone to close it.
#pragma once

#include "explorer_helpers.h"
#include "modal_answerer.h"

#include <QDir>

// Exports rows into destination (emptied first); true when the export went to its end with its
// summary and nothing else: a summary with warnings (after a blank line) or a failure's warning
// is printed and gives false.
inline bool export_cleanly(widget_impl& explorer, const QList<lvi*>& rows,
                           const QString& destination, int timeout_ms)
{
    QDir(destination).removeRecursively();
    QDir().mkpath(destination);
    modal_answerer answerer;
    answerer.press_in_message_box();
    widget_impl* target = &explorer;
    explorer.launch([=](cancel_token& c) { target->export_items(rows, destination, c); });
    const bool ended = operation_ended(explorer)
        && QTest::qWaitFor([&] { return answerer.finished(); }, timeout_ms);
    const bool clean = answerer.seen.size() == 1
        && answerer.seen[0].startsWith(QLatin1String("Quarvel: Exported "))
        && !answerer.seen[0].contains(QLatin1String("\n\n"));
    if (!clean)
        qWarning().noquote() << answerer.seen;
    return ended && clean;
}
