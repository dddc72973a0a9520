// What the widget asks the user itself: the password prompt and warnings; and what it does
// instead of any dialog when the host says that nobody is there to answer (a password prompt
// takes the host's unattended password, where it has one).
#include "qv/widget/widget_impl.h"

#include "threading/msgbox_warn.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QVariant>

// The prompt has no parent, so nothing else closes it when the window goes.
std::optional<QString> widget_impl::ask_password(const QString& caption, const QString& label)
{
    if (unattended()) {
        const QString question = caption + ": " + label;
        if (std::optional<QString> given = unattended_password_.answer(question))
            return given;
        note_unattended(question, tr("cancelled"));
        return std::nullopt;
    }
    if (!view_)
        return std::nullopt;
    const QPointer<widget_impl> alive(this);
    const QPointer<QInputDialog> prompt(new QInputDialog());
    prompt->setWindowTitle(caption);
    prompt->setLabelText(label);
    prompt->setTextEchoMode(QLineEdit::Password);
    // The window manager's title bar is only as wide as the prompt: leave room for the whole
    // title beside the bar's own buttons, so that a long caption is not cut. The prompt's
    // layout sets its size from its fields, so the width goes to the field.
    const int title_bar_buttons = 160;
    if (auto* field = prompt->findChild<QLineEdit*>())
        field->setMinimumWidth(prompt->fontMetrics().horizontalAdvance(caption)
                               + title_bar_buttons);
    prompts_.append(prompt.data());
    const int result = prompt->exec();
    if (alive)
        prompts_.removeAll(prompt.data());
    if (!prompt)
        return std::nullopt;
    std::optional<QString> answer;
    if (result == QDialog::Accepted)
        answer = prompt->textValue();
    delete prompt.data();
    return answer;
}

void widget_impl::warn(const QString& text)
{
    if (unattended())
        note_unattended(text, tr("OK"));
    else
        msgbox_warn{view_, text}();
}

bool widget_impl::unattended() const
{
    return property("unattended").toBool();
}

void widget_impl::note_unattended(const QString& question, const QString& answer)
{
    const QString note = question + QLatin1Char('\n') + answer;
    if (unattended_notes_.contains(note))
        return;
    unattended_notes_.insert(note);
    tell_host(&widget_impl::answered_unattended,
              tr("Not asked, as nobody is there to answer: “%1”: %2").arg(question, answer));
}
