/*
 * Fills an entry's optional values on demand and formats them as cell text. read() keeps two bit
 * sets, read_ for the columns tried and known_ for those that gave a value; text() tests known_
 * first, so a column unread or without an answer yields an empty string.
 */
#include "qv/widget/rows/entry_attributes.h"

#include "qv/widget/rows/slot_answer.h"
#include "qv/widget/rows/timestamps.h"
#include "qv/widget/view/mode_text.h"

#include <QDateTime>

void entry_attributes::read(qv::item& item, qv::optional_columns wanted)
{
    // With accessed (1) already read and accessed and changed (1 | 2) wanted, 2 is left to fetch.
    const qv::optional_columns missing = wanted & ~read_ & qv::all_optional_columns;
    const auto fetch = [&](qv::optional_columns column, auto call) {
        if ((missing & column) && slot_answer(call))
            known_ |= column;
    };
    fetch(qv::column_accessed, [&] { return item.time(qv::time_accessed, &times_[0]); });
    fetch(qv::column_changed, [&] { return item.time(qv::time_changed, &times_[1]); });
    fetch(qv::column_created, [&] { return item.time(qv::time_created, &times_[2]); });
    fetch(qv::column_mode, [&] { return item.mode(&mode_); });
    fetch(qv::column_owner, [&] { return item.owner(&user_, &group_); });
    fetch(qv::column_id, [&] { return item.identifier(&number_, &sequence_); });
    // Marked even where the item gave no value, so that column is not asked for again.
    read_ |= missing;
}

QString entry_attributes::text(qv::optional_columns column) const
{
    if (!known(column))
        return QString();
    switch (column) {
    case qv::column_accessed:
    case qv::column_changed:
    case qv::column_created: {
        const qv::instant& at = time_of(column);
        // Whole seconds in UTC; the nanoseconds count in less() but are not shown.
        return display_text(QDateTime::fromSecsSinceEpoch(at.seconds, Qt::UTC));
    }
    case qv::column_mode: return mode_text(mode_);
    case qv::column_owner: return QStringLiteral("%1:%2").arg(user_).arg(group_);
    case qv::column_id:
        // An entry number with the count of its reuse, as NTFS references are written.
        return sequence_ ? QStringLiteral("%1-%2").arg(number_).arg(sequence_)
                         : QString::number(number_);
    default: return QString();
    }
}
