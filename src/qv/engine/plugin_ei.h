// The engine's wrapper of a plug-in's item enumerator.
#pragma once

#include "qv/engine/plugin_callbacks.h"

// Wraps every item that the plug-in's enumerator yields in a plugin_item of the same call.
class plugin_ei final : public qv::enumerator<qv::item> {
public:
    // A wrapper without a plug-in enumerator yet; take() gives it one.
    explicit plugin_ei(plugin_context context);
    ~plugin_ei();

    // Takes ownership of the plug-in's enumerator (not null).
    void take(qv::enumerator<qv::item>* enumerator) { enumerator_ = enumerator; }
    qv::callbacks* callbacks() const { return context_.callbacks.get(); }

    void destroy() override;
    // The next item wrapped, owned by the caller; null at the end.
    qv::item* next() override;

private:
    qv::enumerator<qv::item>* enumerator_ = nullptr;
    plugin_context context_;
};
