// A row that says why something cannot be read (a volume left locked, or one of a kind that is
// not opened here): no bytes, no children.
#pragma once

#include <qv/item.h>

#include <string>

class notice_item final : public qv::item {
public:
    explicit notice_item(std::string text) : text_(std::move(text)) {}

    const char* name() override { return text_.c_str(); }
    qv::enumerator<qv::item>* children() override { return nullptr; }
    qv::icon* icon() override;
    qv::enumerator<qv::rwb>* rwbs() override { return nullptr; }
    const char* open_with() override { return nullptr; }
    bool is_folder() override { return false; }
    unsigned long long size() override { return qv::no_size; }
    const char* modified() override { return nullptr; }
    qv::extents* extents() override { return nullptr; }
    qv::item_flags flags() override { return qv::flag_plain_name; }
    qv::item* find(qv::find_key) override { return nullptr; }
    void refresh() override {}
    const char* path_pattern() override { return nullptr; }
    void destroy() override { delete this; }

private:
    ~notice_item() = default;

    std::string text_;
};
