// The question after a file or folder that the export could not write: skip it and go on,
// skip every later one without asking, or end the export, as file managers ask.
#pragma once

#include <QString>

class QWidget;

class failure_prompt {
public:
    // parent: the question's parent window (the list view), which may go while the export
    // runs. With ask false (nobody is there to answer) every failure is skipped: the summary
    // names each.
    failure_prompt(QWidget* parent, bool ask) : parent_(parent), ask_(ask) {}

    // Returns when the export goes on without the file; throws `cancelled` for "&Cancel", and
    // when nobody can answer (the widget is being destroyed). Worker thread: the question is
    // asked on the UI thread while the worker waits.
    void skip_or_cancel(const QString& failure);

private:
    QWidget* parent_;
    bool ask_;
    bool skipping_all_ = false; // the user's "Skip All"
};
