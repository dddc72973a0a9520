// The question whether an export overwrites a file that is already there.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// A target that exists, and what the export would write there: its size, and its modification
// time (invalid when the file would get the time of its writing).
struct conflict {
    QString path;
    std::uint64_t size = 0;
    QDateTime modified;
};

// Takes a conflict; true writes the file, false skips it. May throw `cancelled`.
using conflict_handler = std::function<bool(const conflict& target)>;

// The prompt's state for one export: once the user has ticked "Do not ask again", every later
// conflict of the same export gets the last answer without a question. Worker thread; the
// question itself is asked on the UI thread while the worker waits.
class overwrite {
public:
    // parent: the question's parent window (the list view), which may go while the export runs.
    // With a fixed answer (true overwrites), nothing is asked: every conflict gets it, as after
    // "Do not ask again".
    explicit overwrite(QWidget* parent, std::optional<bool> fixed = std::nullopt)
        : parent_(parent), ask_(!fixed), answer_(fixed.value_or(false))
    {
    }

    // The handler's body. Throws `cancelled` for "&Cancel", and also when nobody can answer
    // (the widget is being destroyed); std::logic_error "CorvaneMsgBoxEx unexpected return
    // value" for a box that closed without one of its three buttons.
    bool ask(const conflict& target);

    conflict_handler handler()
    {
        return [this](const conflict& target) { return ask(target); };
    }

private:
    QWidget* parent_;
    bool ask_ = true;
    bool answer_ = false;
};

// The question's detail: the path, then the size and time of the file there and of the one that
// would replace it. UI thread (it reads the file there as it is when asked).
QString conflict_detail(const conflict& target);
