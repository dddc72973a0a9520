#include "qv/engine/enum_plugins.h"

#include "diagnostics/log_sink.h"

enum_plugins::enum_plugins(qv::callbacks* client, const plugins& loaded)
    : client_(client), plugins_(loaded)
{
}

void enum_plugins::destroy()
{
    delete this;
}

qv::item* enum_plugins::next()
{
    scoped_sink sink(client_);
    try {
        while (next_index_ < plugins_.count()) {
            // Moves past the plug-in before asking it, so one that throws is not asked again.
            if (qv::item* root = plugins_.root(next_index_++))
                return root;
        }
        return nullptr;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION(e);
        return nullptr;
    }
}
