// The question whether an export overwrites a file that is already there.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Takes the full path of a target that exists; true writes it, false skips it. May throw
// `cancelled`.
using conflict_handler = std::function<bool(const QString& path)>;

// The prompt's state for one export: once the user has ticked "Do not ask again", every later
// conflict of the same export gets the last answer without a question. Worker thread; the
// question itself is asked on the UI thread while the worker waits.
class overwrite {
public:
    // parent: the question's parent window (the list view), which may go while the export runs.
    explicit overwrite(QWidget* parent) : parent_(parent) {}

    // The handler's body. Throws `cancelled` for "&Cancel", and also when nobody can answer
    // (the widget is being destroyed); std::logic_error "CorvaneMsgBoxEx unexpected return
    // value" for a box that closed without one of its three buttons.
    bool ask(const QString& path);

    conflict_handler handler()
    {
        return [this](const QString& path) { return ask(path); };
    }

private:
    QWidget* parent_;
    bool ask_ = true;
    bool answer_ = false;
};
