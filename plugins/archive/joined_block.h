// The volumes of a multi-volume archive as one block: their bytes one after the other, which is
// how libarchive reads every multi-volume format it knows (RAR, 7z and zip alike: each format's
// reader finds the next volume's headers in the stream itself).
#pragma once

#include <qv/item.h>

#include <memory>
#include <vector>

class joined_block final : public qv::rwb {
public:
    using volume = std::shared_ptr<qv::rwb>;

    // volumes in order, each with a size; the block shares them and takes the first's name.
    explicit joined_block(std::vector<volume> volumes);

    const char* name() override;
    void prepare(int mode) override;
    // Whole ranges inside the joined bytes only, across volume ends too.
    bool read(unsigned long long offset, void* buffer, unsigned int count) override;
    unsigned long long size() override { return size_; }
    void destroy() override { delete this; }

private:
    ~joined_block() = default;

    std::vector<volume> volumes_;
    std::vector<unsigned long long> starts_;  // each volume's first byte in the joined bytes
    unsigned long long size_ = 0;
};
