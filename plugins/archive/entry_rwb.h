// The data of one file entry. Reads in order (an export, a preview), and a read that starts
// again at the entry's first byte, are served from the archive's pass without a copy: the pass
// goes on, or starts again when another read has moved it. The first step back to a later byte
// makes a spool (see entry_spool.h), which serves every read after it and goes with the block. A
// spool that failed is not tried again: the block's reads fail from then on.
#pragma once

#include "archive_session.h"
#include "entry_spool.h"

#include <qv/item.h>

#include <memory>
#include <string>

class entry_rwb final : public qv::rwb {
public:
    // The data of entry ordinal (size bytes) of session, exported under name.
    entry_rwb(std::shared_ptr<archive_session> session, long ordinal, unsigned long long size,
              std::string name);

    const char* name() override;
    void prepare(int mode) override;
    // Whole ranges inside the entry only; false (with a trace) for anything else.
    bool read(unsigned long long offset, void* buffer, unsigned int count) override;
    unsigned long long size() override;
    void destroy() override;

private:
    ~entry_rwb() = default;

    bool read_in_order(unsigned long long offset, void* buffer, unsigned int count);
    bool read_spooled(unsigned long long offset, void* buffer, unsigned int count);

    std::shared_ptr<archive_session> session_;
    entry_data entry_;
    unsigned long long next_ = 0;  // where the last read in order ended
    std::unique_ptr<entry_spool> spool_;
    bool spool_failed_ = false;
};
