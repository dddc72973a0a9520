// The bytes of a linear logical volume: its pieces, read from the image that holds them.
#pragma once

#include "lvm_group.h"
#include "tsk_image.h"

#include <memory>
#include <vector>

class lvm_volume final : public byte_source, public image_placement {
public:
    // pieces as lvm_groups gives them: sorted, without gaps, inside outer's bytes.
    lvm_volume(std::shared_ptr<const byte_source> outer, std::vector<lvm_piece> pieces,
               unsigned long long size);

    unsigned long long size() const override { return size_; }
    bool read(unsigned long long offset, char* buffer, std::size_t count) const override;
    byte_ranges outer(const byte_ranges& inner) const override;

private:
    // The piece that holds offset (which is below size).
    const lvm_piece& piece_at(unsigned long long offset) const;

    std::shared_ptr<const byte_source> outer_;
    std::vector<lvm_piece> pieces_;
    unsigned long long size_;
};
