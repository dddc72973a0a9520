// What a row's optional columns show: the entry's other times, mode, owner and identifier, read
// from its item when one of those columns is first wanted.
#pragma once

#include <qv/item.h>
#include <qv/widget.h>

#include <QString>

#include <cstdint>
#include <tuple>

class entry_attributes {
public:
    // Reads from item what the columns in wanted need and was not read before; a slot of the
    // item that throws leaves its value unknown.
    void read(qv::item& item, qv::optional_columns wanted);
    // The columns read so far, whether or not the item knew their values.
    qv::optional_columns read_columns() const { return read_; }
    // The cell text of column (one of the optional tree columns); empty when unknown.
    QString text(qv::optional_columns column) const;
    // Ascending order by column; an unknown value comes before every known one. Inline: a sort
    // of a million rows calls it twenty million times.
    bool less(const entry_attributes& other, qv::optional_columns column) const
    {
        if (!known(column) || !other.known(column))
            return !known(column) && other.known(column);
        switch (column) {
        case qv::column_accessed:
        case qv::column_changed:
        case qv::column_created: {
            const qv::instant& a = time_of(column);
            const qv::instant& b = other.time_of(column);
            return std::tie(a.seconds, a.nanoseconds) < std::tie(b.seconds, b.nanoseconds);
        }
        case qv::column_mode: return mode_ < other.mode_;
        case qv::column_owner:
            return std::tie(user_, group_) < std::tie(other.user_, other.group_);
        case qv::column_id:
            return std::tie(number_, sequence_) < std::tie(other.number_, other.sequence_);
        default: return false;
        }
    }

private:
    bool known(qv::optional_columns column) const { return known_ & column; }
    // The time of a time column: accessed, changed or created, the columns' first three bits.
    const qv::instant& time_of(qv::optional_columns column) const { return times_[column >> 1]; }

    qv::instant times_[3]{};
    unsigned long long user_ = 0, group_ = 0, number_ = 0;
    unsigned int mode_ = 0, sequence_ = 0;
    std::uint8_t read_ = 0;
    std::uint8_t known_ = 0; // of the columns read, those whose value the item had
};
