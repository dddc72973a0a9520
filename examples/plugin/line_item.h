// One line of a CSV file as a file row of the explorer: "line 07", whose data is the line.
#pragma once

#include <qv/item.h>

#include <memory>
#include <string>
#include <vector>

class line_item final : public qv::item {
public:
    // The items of all lines, in order, owned by the caller: the contents of an opened file.
    static qv::enumerator<qv::item>* list(std::vector<std::string> lines);

    const char* name() override;
    qv::enumerator<qv::item>* children() override;
    qv::icon* icon() override;
    // One block, the line.
    qv::enumerator<qv::rwb>* rwbs() override;
    const char* open_with() override;
    bool is_folder() override;
    unsigned long long size() override;
    const char* modified() override;
    qv::extents* extents() override;
    qv::item_flags flags() override;
    qv::item* find(qv::find_key key) override;
    void refresh() override;
    const char* path_pattern() override;
    void destroy() override;

private:
    line_item(std::string name, std::string line);
    ~line_item() = default;

    std::string name_;
    std::string pattern_;
    std::shared_ptr<const std::string> line_;
};
