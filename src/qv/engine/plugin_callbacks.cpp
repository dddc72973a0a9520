#include "qv/engine/plugin_callbacks.h"

#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"

plugin_callbacks::plugin_callbacks(const QString& library_path, qv::callbacks* client)
    : prefix_((library_path + QStringLiteral("> ")).toUtf8()), client_(client)
{
}

long plugin_callbacks::reserved0()
{
    return client_ ? client_->reserved0() : 0;
}

void plugin_callbacks::reserved1()
{
    if (client_)
        client_->reserved1();
}

void plugin_callbacks::trace(const char* text)
{
    trace_capture::keep(text);
    trace_engine_line(text);
}

void plugin_callbacks::trace_engine_line(const char* text)
{
    trace_lines(client_, prefix_.constData(), text, at_line_start_);
}

// Without a client there is nobody to ask: the answers are "cancelled" and "nothing".
bool plugin_callbacks::ask_password(const char* caption, const char* label, char* buffer,
                                    std::size_t size)
{
    return client_ && client_->ask_password(caption, label, buffer, size);
}

qv::enumerator<qv::rwb>* plugin_callbacks::browse(const char* text)
{
    return client_ ? client_->browse(text) : nullptr;
}

void* plugin_callbacks::reserved5(void* arg)
{
    return client_ ? client_->reserved5(arg) : arg;
}

bool plugin_callbacks::ask_ok_cancel(const char* text)
{
    return client_ && client_->ask_ok_cancel(text);
}

plugin_context plugin_context::make(const QString& library_path, unsigned int contract,
                                    qv::engine* engine, qv::callbacks* client)
{
    return {engine, std::make_shared<plugin_callbacks>(library_path, client), contract};
}
