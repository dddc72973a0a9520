// A plug-in's questions on the UI thread against the host's window going while one is up.
#include "qv/widget/widget_impl.h"

#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>

widget_impl::ui_question::~ui_question()
{
    if (--widget_.ui_questions_ == 0 && !widget_.view_)
        widget_.deleteLater();
}

void widget_impl::outlive_view(QList<QTreeWidgetItem*> rows)
{
    orphaned_rows_ = std::move(rows);
    // Both went with the view.
    view_ = nullptr;
    progress_ = nullptr;
    close_prompts();
}

void widget_impl::close_prompts()
{
    for (const QPointer<QDialog>& prompt : std::as_const(prompts_)) {
        if (prompt)
            prompt->reject();
    }
}

// The prompt has no parent, so nothing else closes it when the window goes.
std::optional<QString> widget_impl::ask_password(const QString& caption, const QString& label)
{
    if (!view_)
        return std::nullopt;
    const QPointer<widget_impl> alive(this);
    const QPointer<QInputDialog> prompt(new QInputDialog());
    prompt->setWindowTitle(caption);
    prompt->setLabelText(label);
    prompt->setTextEchoMode(QLineEdit::Password);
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
