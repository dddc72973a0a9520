// The description of an item that the engine hands to a plug-in's "open" export.
#pragma once

#include <qv/item.h>

// While the engine holds the object (during one plug-in's "open" call) a destroy() only records
// the request, so the object stays valid until the call returns; a plug-in that then returns null
// leaves it to the engine, which offers the same object to the next plug-in. After a successful
// open the plug-in owns it.
class open_info_impl final : public qv::open_info {
public:
    // item is the item being opened, not owned; it must outlive this object. client is the
    // engine's client, the trace sink of find_rwbs.
    open_info_impl(qv::item* item, qv::callbacks* client);

    void destroy() override;
    qv::enumerator<qv::rwb>* rwbs() override;
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key key) override;
    void reserved() override {}
    qv::item_flags flags() override;

    // Engine side: before each plug-in's "open"; forgets an earlier plug-in's destroy().
    void hold();
    // Engine side: after an "open" succeeded; frees the object if the plug-in already asked.
    void release();
    // Engine side: no plug-in accepted; frees the object whatever its state.
    void free();

private:
    ~open_info_impl() = default;

    qv::item* item_;
    qv::callbacks* client_;
    bool held_ = false;
    bool destroy_requested_ = false;
};
