// The data of one file entry. Reads in order (an export) are served from the archive's current
// pass without going back; the first read out of order copies the entry into a spool file (see
// spool_file.h), which serves every read after it and goes with the block. A copy that failed
// is not tried again: the block's reads out of order fail from then on.
#pragma once

#include "archive_session.h"
#include "spool_file.h"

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

    bool fill_spool();

    std::shared_ptr<archive_session> session_;
    entry_data entry_;
    std::unique_ptr<spool_file> spool_;
    bool spool_failed_ = false;
};
