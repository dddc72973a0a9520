// An export run by a test through the explorer's own operation, with the box that ends it
// answered, so that a test fails instead of waiting for someone to close it.
#pragma once

#include "explorer_helpers.h"
#include "modal_answerer.h"

#include <QDir>

#include <algorithm>

// Whether the summary's paragraphs after the first say only that entries below tolerated
// (a folder's path, such as a file system's own "$Extend") were not exported.
inline bool only_tolerated_left_out(const QString& summary, const QString& tolerated)
{
    const QStringList paragraphs = summary.split(QLatin1String("\n\n"));
    if (paragraphs.size() == 1)
        return true;
    if (tolerated.isEmpty() || paragraphs.size() != 2)
        return false;
    QStringList lines = paragraphs[1].split(QLatin1Char('\n'));
    if (lines.takeFirst() != QLatin1String("Not exported:"))
        return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.startsWith(tolerated + "/"); });
}

// Exports rows into destination (emptied first); true when the export went to its end with its
// summary and nothing else: a summary with warnings (after a blank line; but for entries below
// tolerated that were left out) or a failure's warning is printed and gives false.
inline bool export_cleanly(widget_impl& explorer, const QList<lvi*>& rows,
                           const QString& destination, int timeout_ms,
                           const QString& tolerated = {})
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
        && only_tolerated_left_out(answerer.seen[0], tolerated);
    if (!clean)
        qWarning().noquote() << answerer.seen;
    return ended && clean;
}
