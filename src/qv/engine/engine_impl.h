// The item engine: the plug-ins' root items, and items opened as containers.
#pragma once

#include "qv/engine/plugins.h"

// Makes an engine whose plug-ins call back to client (not owned; it must outlive the engine). The
// first engine of the process loads the plug-ins. Owned by the caller, released with destroy()
// after every object obtained from it except readable blocks: those may outlive it (a browse
// dialog's picked blocks do) and then call back to nobody. Null on failure.
qv::engine* create_engine(qv::callbacks* client);

// Sets what the plug-ins' stop probe answers with: probe tells whether the user has asked the
// operation running now to stop. Until it is set, the plug-ins hear no request.
void set_stop_probe(bool (*probe)());

class engine_impl final : public qv::engine {
public:
    explicit engine_impl(qv::callbacks* client);

    void destroy() override;
    qv::enumerator<qv::item>* roots() override;
    qv::enumerator<qv::item>* open(qv::item* item) override;

private:
    ~engine_impl() = default;

    qv::callbacks* client_;
    std::shared_ptr<client_link> link_;
    plugins plugins_;
};
