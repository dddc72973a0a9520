#include "qv/widget/widget_impl.h"

#include "qv/widget/dialogs/plugin_texts.h"
#include "threading/ui_call.h"

#include <QByteArray>
#include <QPointer>

#include <cstring>
#include <optional>

using callbacks = widget_impl::serialized_callbacks;

namespace {

// Copies answer into buffer with strncpy's zero fill, cut so that a terminating zero always
// fits and no UTF-8 character is split.
void copy_password(const QByteArray& answer, char* buffer, std::size_t size)
{
    if (size == 0)
        return;
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(answer.size()), size - 1);
    while (length > 0 && length < static_cast<std::size_t>(answer.size())
           && (static_cast<unsigned char>(answer[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, answer.constData(), length);
    std::memset(buffer + length, 0, size - length);
}

// Overwrites a password's bytes before the memory is given back.
void wipe(QString& text)
{
    text.fill(QChar(0));
}

void wipe(QByteArray& bytes)
{
    bytes.fill('\0');
}

} // namespace

callbacks::serialized_callbacks(qv::client_callbacks* host, widget_impl* widget,
                                QThread* ui_thread)
    : host_(host), widget_(widget), ui_thread_(ui_thread)
{
}

long callbacks::reserved0()
{
    return host_ ? host_->reserved0() : 0;
}

void callbacks::reserved1()
{
    if (host_)
        host_->reserved1();
}

void callbacks::trace(const char* text)
{
    if (!host_)
        return;
    if (!on_ui_thread()) {
        // The host is only ever called on the UI thread: hand it a copy, in order, without
        // waiting. The widget may be gone when the call runs; then the text is dropped.
        ui_post_for(widget_, [widget = widget_, copy = QByteArray(text)] {
            widget->callbacks_.trace(copy.constData());
        });
        return;
    }
    try {
        host_->trace(text);
    } catch (const std::exception&) {
        // The host's failure to log must not turn into a failure of the component.
    }
}

bool callbacks::ask_password(const char* caption, const char* label, char* buffer,
                             std::size_t size)
{
    try {
        const QString caption_text = shown_question_text(QString::fromUtf8(caption));
        const QString label_text = shown_question_text(QString::fromUtf8(label));
        // The answer comes back as a value: a worker that waits for it may have gone on by the
        // time the prompt closes. A prompt that the user cancels while an operation waits for it
        // cancels the operation: what fails for want of the password is then the cancel, not a
        // failure to report. A prompt not shown, as nobody is there, stops nothing.
        std::optional<QString> answer;
        if (on_ui_thread()) {
            const ui_question asking(*widget_);
            answer = widget_->ask_password(caption_text, label_text);
        } else {
            answer = ui_call_for<std::optional<QString>>(
                widget_, [widget = widget_, caption_text, label_text] {
                    const bool attended = !widget->unattended();
                    const QPointer<widget_impl> alive(widget);
                    std::optional<QString> typed = widget->ask_password(caption_text, label_text);
                    // The host may have deleted its window while the prompt was up.
                    if (!typed && attended && alive)
                        widget->worker_.cancel();
                    return typed;
                });
        }
        if (!answer)
            return false;
        QByteArray bytes = answer->toUtf8();
        copy_password(bytes, buffer, size);
        wipe(bytes);
        wipe(*answer);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

qv::enumerator<qv::rwb>* callbacks::browse(const char* text)
{
    try {
        const QString prompt = QString::fromUtf8(text);
        if (on_ui_thread()) {
            const ui_question asking(*widget_);
            return widget_->browse(prompt);
        }
        return ui_call_for<qv::enumerator<qv::rwb>*>(
            widget_, [widget = widget_, prompt] { return widget->browse(prompt); });
    } catch (const std::exception&) {
        return nullptr;
    }
}

void* callbacks::reserved5(void* arg)
{
    return arg;
}

bool callbacks::ask_ok_cancel(const char* text)
{
    try {
        const QString question = shown_question_text(QString::fromUtf8(text));
        if (on_ui_thread()) {
            const ui_question asking(*widget_);
            return widget_->ask_ok_cancel(question);
        }
        return ui_call_for<bool>(widget_,
                                 [widget = widget_, question] { return widget->ask_ok_cancel(question); });
    } catch (const std::exception&) {
        return false;
    }
}
