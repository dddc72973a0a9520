// What the widget asks the user itself: the password prompt and warnings; and what it does
// instead of any dialog when the host says that nobody is there to answer.
#include "qv/widget/widget_impl.h"

#include "threading/msgbox_warn.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QVariant>

std::optional<QString> widget_impl::ask_password(const QString& caption, const QString& label)
{
    if (unattended()) {
        note_unattended(caption + ": " + label, tr("cancelled"));
        return std::nullopt;
    }
    bool ok = false;
    QString answer =
        QInputDialog::getText(nullptr, caption, label, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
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
    emit answered_unattended(tr("Not asked, as nobody is there to answer: “%1”: %2").arg(question, answer));
}
