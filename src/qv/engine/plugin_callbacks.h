// The callbacks object that a plug-in gets from one call of its "root" or "open" export.
#pragma once

#include "qv/engine/client_link.h"

#include <qv/item.h>

#include <QByteArray>
#include <QString>

#include <memory>

// Passes every callback on to the engine's client, except that a plug-in's trace text is cut
// into lines and each line is prefixed with "<library path>> ", so that the traces of several
// plug-ins can be told apart. Shared (std::shared_ptr) by all wrappers made from the same call;
// a plug-in only borrows it. Without a client (none given, or its engine gone) traces are
// dropped and questions answered as cancelled.
class plugin_callbacks final : public qv::callbacks {
public:
    // client leads to the engine's client; it may be null.
    plugin_callbacks(const QString& library_path, std::shared_ptr<const client_link> client);

    long reserved0() override;
    void reserved1() override;
    // The plug-in's own text: logged, and kept by a trace capture of the calling thread.
    void trace(const char* text) override;
    // The engine's lines about the plug-in's objects: logged the same way, but no report of the
    // plug-in's, so no capture keeps them.
    void trace_engine_line(const char* text);
    bool ask_password(const char* caption, const char* label, char* buffer,
                      std::size_t size) override;
    qv::enumerator<qv::rwb>* browse(const char* text) override;
    void* reserved5(void* arg) override;
    bool ask_ok_cancel(const char* text) override;

private:
    qv::callbacks* client() const { return client_ ? client_->get() : nullptr; }

    QByteArray prefix_;
    std::shared_ptr<const client_link> client_;
    // True when the next trace text begins a new line; shared by every object of the call, so a
    // line written in two pieces gets the prefix once.
    bool at_line_start_ = true;
};

// What every wrapper of one root or open call carries: the engine whose open it calls (not owned;
// it outlives the wrappers), a share of the call's callbacks object, and the contract version
// that the plug-in was built for, which tells the slots its objects have.
struct plugin_context {
    qv::engine* engine;
    std::shared_ptr<plugin_callbacks> callbacks;
    unsigned int contract;

    // The context of a new root or open call of the plug-in at library_path.
    static plugin_context make(const QString& library_path, unsigned int contract,
                               qv::engine* engine, std::shared_ptr<const client_link> client);
};
