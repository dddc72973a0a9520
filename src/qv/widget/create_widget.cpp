// The functions that libqv_widget.so exports: the explorer, and the release of its contract.
#include "diagnostics/log_sink.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/widget_impl.h"

extern "C" __attribute__((visibility("default"))) qv::widget*
create_widget(QWidget* parent, bool multi_select, qv::client_callbacks* sink)
{
    // Declared outside the try block, so that it is still installed when the handler traces the
    // failure; the caller then gets null.
    scoped_sink installed(sink);
    try {
        return new widget_impl(parent, multi_select, sink);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) unsigned int widget_contract()
{
    return qv::widget_contract_version;
}
