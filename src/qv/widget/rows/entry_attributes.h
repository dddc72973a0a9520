// What a row's optional columns show: the entry's other times, mode, owner and identifier, read
// from its item when one of those columns is first wanted.
#pragma once

#include <qv/item.h>
#include <qv/widget.h>

#include <QString>

#include <cstdint>

class entry_attributes {
public:
    // Reads from item what the columns in wanted need and was not read before; a slot of the
    // item that throws leaves its value unknown.
    void read(qv::item& item, qv::optional_columns wanted);
    // The columns read so far, whether or not the item knew their values.
    qv::optional_columns read_columns() const { return read_; }
    // The cell text of column (one of the optional tree columns); empty when unknown.
    QString text(qv::optional_columns column) const;
    // Ascending order by column; an unknown value comes before every known one.
    bool less(const entry_attributes& other, qv::optional_columns column) const;

private:
    bool known(qv::optional_columns column) const { return known_ & column; }
    const qv::instant& time_of(qv::optional_columns column) const;

    qv::instant accessed_{}, changed_{}, created_{};
    unsigned long long user_ = 0, group_ = 0, number_ = 0;
    unsigned int mode_ = 0, sequence_ = 0;
    std::uint8_t read_ = 0;
    std::uint8_t known_ = 0; // of the columns read, those whose value the item had
};
