#include "qv/widget/overwrite_prompt.h"

#include "diagnostics/baselib.h"
#include "diagnostics/errors.h"
#include "threading/ui_call.h"

#include <QObject>
#include <QWidget>

#include <stdexcept>

namespace {

// What the UI thread hands back: the button, and the state of "Do not ask again". The default
// (answered false) is what a wait that nobody answered returns.
struct reply {
    bool answered = false;
    int button = -1;
    bool ask_again = true;
};

// UI thread. The box clears its own flag, never the worker's: the worker reads the reply after
// the call has returned.
reply ask_on_ui_thread(QWidget* parent, const QString& path)
{
    reply result;
    result.answered = true;
    result.button = CorvaneMsgBoxEx(
        parent, QObject::tr("Are you shure you want to overwrite this file?"), path, QString(),
        QString(), 0x1001, QObject::tr("&Overwrite"), QObject::tr("&Skip"), QObject::tr("&Cancel"),
        0, 2, QString(), &result.ask_again);
    return result;
}

} // namespace

bool overwrite::ask(const QString& path)
{
    if (!ask_)
        return answer_;
    const reply r = ui_call_for<reply>(
        parent_, [parent = parent_, path] { return ask_on_ui_thread(parent, path); });
    if (!r.answered)
        throw cancelled();
    if (!r.ask_again)
        ask_ = false;
    switch (r.button) {
    case 0:
        answer_ = true;
        return true;
    case 1:
        answer_ = false;
        return false;
    case 2:
        throw cancelled();
    default:
        throw std::logic_error("CorvaneMsgBoxEx unexpected return value");
    }
}
