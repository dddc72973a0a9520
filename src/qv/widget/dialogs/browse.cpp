// A plug-in's request for another item, answered in a browse dialog.
#include "qv/widget/widget_impl.h"

#include "diagnostics/log_sink.h"
#include "qv/widget/dialogs/browse_dlg.h"
#include "qv/widget/dialogs/progr.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The item's readable blocks, or null; the caller owns them.
qv::enumerator<qv::rwb>* blocks_of(qv::item* picked)
{
    return picked ? picked->rwbs() : nullptr;
}

} // namespace

qv::enumerator<qv::rwb>* widget_impl::browse(const QString& text)
{
    if (unattended()) {
        note_unattended(QCoreApplication::translate("browse_dlg", "Browse (%1)").arg(text),
                        tr("cancelled"));
        return nullptr;
    }
    if (!view_)
        return nullptr;
    QWidget* parent = dialogs_.isEmpty() ? static_cast<QWidget*>(view_) : dialogs_.top();
    const bool progress_was_shown = progress_->isVisible();
    // The host may delete its window while the dialog is up; the dialog then goes with it.
    const QPointer<widget_impl> alive(this);
    QPointer<browse_dlg> dialog;
    bool pushed = false;
    qv::enumerator<qv::rwb>* picked = nullptr;
    try {
        dialog = new browse_dlg(parent, text);
        dialogs_.push(dialog);
        pushed = true;
        if (progress_was_shown)
            progress_->hide();
        const int result = dialog->exec_shifted();
        if (!alive)
            return nullptr;
        if (result == QDialog::Accepted && dialog)
            picked = blocks_of(dialog->selected_item());
    } catch (const std::exception& e) {
        // A form that cannot be loaded answers "nothing"; the log says why.
        const scoped_sink sink(sink_);
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        ::trace((tr("The window to choose a file could not be shown: its form could not be "
                    "loaded.")
                 + QLatin1Char('\n'))
                    .toUtf8()
                    .constData());
    }
    if (!alive)
        return picked;
    // Nested browses have taken their own dialogs off by now.
    if (pushed)
        dialogs_.pop();
    // Gone with the view if the host deleted its window meanwhile.
    if (progress_was_shown && progress_)
        progress_->show();
    delete dialog;
    return picked;
}
