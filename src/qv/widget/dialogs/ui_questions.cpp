// A plug-in's questions on the UI thread against the host's window going while one is up.
#include "qv/widget/widget_impl.h"

#include <QDialog>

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
