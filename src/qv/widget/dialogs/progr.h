// The modal progress dialog shown while a background operation runs.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

// Escape and the window's close cancel the operation as the cancel button does, but do not close
// it: it closes when the close request, a posted QEvent of type QEvent::User, arrives after the
// operation has ended. Its form
// (qv_progr.ui) holds the labels "activity" and "counts", the bar "progress_bar" and the cancel
// button.
class progr : public QDialog {
    Q_OBJECT

public:
    explicit progr(QWidget* parent);

    // Posts the close request; safe to call twice (a hidden dialog stays hidden).
    void post_close_request();

    // Shows what the operation is doing: text (cut short in the middle where it is wider than
    // the dialog), the counts of what it has done, and a bar of done out of total (a busy bar
    // when total is 0). The close request brings back the form's own texts and the busy bar, for
    // the next operation.
    void show_progress(const QString& text, const QString& counts, std::uint64_t done,
                       std::uint64_t total);

    bool event(QEvent* e) override;
    void reject() override;

signals:
    // What show_progress was given to show, for a host that follows an export without looking
    // at the dialog; not for the form's own texts that the close request brings back.
    void progress_shown(const QString& text, const QString& counts);

private:
    void show_texts(const QString& text, const QString& counts, std::uint64_t done,
                    std::uint64_t total);
    void show_idle();

    QString idle_text_; // the form's texts, kept at the first change
    QString idle_counts_;
    bool changed_ = false;
};
