// The bytes of one line, as the readable block that an export writes as a file.
#pragma once

#include <qv/item.h>

#include <memory>
#include <string>

class line_rwb final : public qv::rwb {
public:
    // The line is shared with its item: the block stays usable after the item is gone.
    line_rwb(std::string name, std::shared_ptr<const std::string> line);

    const char* name() override;
    void prepare(int mode) override;
    // False for a range that does not lie wholly inside the line.
    bool read(unsigned long long offset, void* buffer, unsigned int count) override;
    unsigned long long size() override;
    void destroy() override;

private:
    ~line_rwb() = default;

    std::string name_;
    std::shared_ptr<const std::string> line_;
};
