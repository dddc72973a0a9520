#include "qv/engine/engine_impl.h"

#include "diagnostics/log_sink.h"
#include "qv/engine/enum_plugins.h"
#include "qv/engine/open_info_impl.h"

#include <stdexcept>

qv::engine* create_engine(qv::callbacks* client)
{
    scoped_sink sink(client);
    try {
        return new engine_impl(client);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION(e);
        return nullptr;
    } catch (...) {
        // Whatever a plug-in or a sink threw during discovery, the caller sees no engine.
        QV_TRACE_EXCEPTION(std::runtime_error("unknown exception"));
        return nullptr;
    }
}

engine_impl::engine_impl(qv::callbacks* client)
    : client_(client), link_(std::make_shared<client_link>(client)), plugins_(this, link_)
{
}

// The plug-ins that unload with the last engine trace to the client meanwhile; blocks that
// outlive the engine call back to nobody from then on.
void engine_impl::destroy()
{
    const std::shared_ptr<client_link> link = link_;
    delete this;
    link->cut();
}

qv::enumerator<qv::item>* engine_impl::roots()
{
    try {
        return new enum_plugins(client_, plugins_);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION(e);
        return nullptr;
    }
}

qv::enumerator<qv::item>* engine_impl::open(qv::item* item)
{
    scoped_sink sink(client_);
    // Made outside the try block so that the handler can still reach it.
    auto* info = new open_info_impl(item, client_);
    try {
        // Copied at once: the plug-ins' calls on item may end the text's life.
        const QString hint = QString::fromUtf8(item->open_with());
        if (qv::enumerator<qv::item>* contents = plugins_.open(info, hint)) {
            // From here the plug-in owns info; it is deleted now if the plug-in already called
            // destroy() during the open.
            info->release();
            return contents;
        }
        info->free();
        return nullptr;
    } catch (const std::exception& e) {
        // A destroy() made during the call that threw was only recorded, so info still exists and
        // is freed once.
        info->free();
        QV_TRACE_EXCEPTION(e);
        return nullptr;
    }
}
