/*
 * Relays a plug-in's callbacks to the engine's client, which is looked up through the link at each
 * call because the engine may cut it at some point. When no client is left, each method falls back
 * to an answer of its own. Trace text goes first to the thread's capture and then, line by line
 * with the prefix, to the client.
 */
#include "qv/engine/plugin_callbacks.h"

#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"

plugin_callbacks::plugin_callbacks(const QString& library_path,
                                   std::shared_ptr<const client_link> client)
    : prefix_((library_path + QStringLiteral("> ")).toUtf8()), client_(std::move(client))
{
}

long plugin_callbacks::reserved0()
{
    // Read once into a local: a second read after the test could find the link cut meanwhile.
    qv::callbacks* to = client();
    return to ? to->reserved0() : 0;
}

void plugin_callbacks::reserved1()
{
    if (qv::callbacks* to = client())
        to->reserved1();
}

void plugin_callbacks::trace(const char* text)
{
    // Kept before any client is looked up, so a capture gets the text, without prefix, even when
    // nobody listens.
    trace_capture::keep(text);
    trace_engine_line(text);
}

void plugin_callbacks::trace_engine_line(const char* text)
{
    trace_lines(client(), prefix_.constData(), text, at_line_start_);
}

// Without a client there is nobody to ask: the answers are "cancelled" and "nothing".
bool plugin_callbacks::ask_password(const char* caption, const char* label, char* buffer,
                                    std::size_t size)
{
    qv::callbacks* to = client();
    return to && to->ask_password(caption, label, buffer, size);
}

qv::enumerator<qv::rwb>* plugin_callbacks::browse(const char* text)
{
    qv::callbacks* to = client();
    return to ? to->browse(text) : nullptr;
}

void* plugin_callbacks::reserved5(void* arg)
{
    qv::callbacks* to = client();
    // The fallback is the caller's own arg, not null.
    return to ? to->reserved5(arg) : arg;
}

bool plugin_callbacks::ask_ok_cancel(const char* text)
{
    qv::callbacks* to = client();
    return to && to->ask_ok_cancel(text);
}

plugin_context plugin_context::make(const QString& library_path, unsigned int contract,
                                    qv::engine* engine, std::shared_ptr<const client_link> client)
{
    return {engine, std::make_shared<plugin_callbacks>(library_path, std::move(client)), contract};
}
