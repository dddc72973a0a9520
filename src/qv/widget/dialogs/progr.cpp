#include "qv/widget/dialogs/progr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

// A bar of permille, since QProgressBar counts in int and files can be larger.
constexpr int bar_steps = 1000;

} // namespace

progr::progr(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
}

void progr::post_close_request()
{
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void progr::show_progress(const QString& text, const QString& counts, std::uint64_t done,
                          std::uint64_t total)
{
    emit progress_shown(text, counts);
    show_texts(text, counts, done, total);
}

void progr::show_texts(const QString& text, const QString& counts, std::uint64_t done,
                       std::uint64_t total)
{
    auto* label = findChild<QLabel*>(QStringLiteral("activity"));
    auto* counts_label = findChild<QLabel*>(QStringLiteral("counts"));
    auto* bar = findChild<QProgressBar*>(QStringLiteral("progress_bar"));
    if (!changed_) {
        idle_text_ = label ? label->text() : QString();
        idle_counts_ = counts_label ? counts_label->text() : QString();
    }
    changed_ = true;
    if (label) {
        // A long name would widen the dialog with every file: the label keeps its width once
        // the dialog is up and laid out.
        label->setText(label->isVisible()
                           ? label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width())
                           : text);
        label->setToolTip(text);
    }
    if (counts_label)
        counts_label->setText(counts);
    if (!bar)
        return;
    if (total == 0) {
        bar->setRange(0, 0);
        return;
    }
    bar->setRange(0, bar_steps);
    bar->setValue(static_cast<int>(std::min(done, total) * 1.0 / total * bar_steps));
}

void progr::show_idle()
{
    if (!changed_)
        return;
    show_texts(idle_text_, idle_counts_, 0, 0);
}

bool progr::event(QEvent* e)
{
    if (e->type() == QEvent::User) {
        QDialog::reject();
        show_idle();
        return true;
    }
    return QDialog::event(e);
}

// Escape (and a close of the window) cancels as the Cancel button does; the dialog closes when
// the operation has ended.
void progr::reject()
{
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("cancel_button")))
        cancel->click();
}
