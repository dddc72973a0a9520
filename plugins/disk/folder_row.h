// What the disk plug-in's folders of volumes answer alike (a volume group and its logical
// volumes, a shadow copy store, a folder of partitions): no data of their own, no time, shown by
// their plain names, exportable, drawn as folders, found by nothing. Each still has its own
// destroy(), for the interfaces have no virtual destructor.
#pragma once

#include <qv/item.h>

class folder_row : public qv::item {
public:
    qv::icon* icon() override;
    qv::enumerator<qv::rwb>* rwbs() override { return nullptr; }
    const char* open_with() override { return nullptr; }
    bool is_folder() override { return true; }
    const char* modified() override { return nullptr; }
    qv::item_flags flags() override { return qv::flag_plain_name | qv::flag_exportable; }
    qv::item* find(qv::find_key) override { return nullptr; }
    void refresh() override {}

protected:
    ~folder_row() = default;
};
