// The engine's enumerator of the plug-ins' root items.
#pragma once

#include "qv/engine/plugins.h"

#include <cstddef>

// Asks each plug-in in list order for its root item; plug-ins without one are skipped. Holds a
// handle on the plug-in list, so the plug-ins stay loaded while it lives.
class enum_plugins final : public qv::enumerator<qv::item> {
public:
    // client is the engine's client, the trace sink of next(); not owned.
    enum_plugins(qv::callbacks* client, const plugins& loaded);

    void destroy() override;
    // The next root item, owned by the caller; null at the end and on every call after it.
    qv::item* next() override;

private:
    ~enum_plugins() = default;

    qv::callbacks* client_;
    plugins plugins_;
    std::size_t next_index_ = 0;
};
