#include "qv/widget/export/overwrite_prompt.h"

#include "diagnostics/baselib.h"
#include "diagnostics/errors.h"
#include "qv/widget/rows/timestamps.h"
#include "threading/ui_call.h"

#include <QFileInfo>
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
reply ask_on_ui_thread(QWidget* parent, const conflict& target)
{
    reply result;
    result.answered = true;
    result.button = CorvaneMsgBoxEx(
        parent, QObject::tr("Are you sure you want to overwrite this file?"),
        conflict_detail(target), QString(),
        QString(), 0x1001, QObject::tr("&Overwrite"), QObject::tr("&Skip"), QObject::tr("&Cancel"),
        0, 2, QString(), &result.ask_again);
    return result;
}

// "4.0 KiB, modified 17.05.2010 10:20:30"; a file without a time of its own gets the time of
// its writing.
QString size_and_time(std::uint64_t size, const QDateTime& modified)
{
    const QString time = modified.isValid()
        ? QObject::tr("modified %1").arg(display_text(modified.toUTC()))
        : QObject::tr("no time of its own");
    return GetFormattedSize(size, false, false) + QLatin1String(", ") + time;
}

} // namespace

QString conflict_detail(const conflict& target)
{
    const QFileInfo existing(target.path);
    return target.path + QLatin1String("\n\n")
        + QObject::tr("There now: %1")
              .arg(size_and_time(static_cast<std::uint64_t>(existing.size()),
                                 existing.lastModified()))
        + QLatin1Char('\n')
        + QObject::tr("Replaced by: %1").arg(size_and_time(target.size, target.modified));
}

bool overwrite::ask(const conflict& target)
{
    if (!ask_)
        return answer_;
    const reply r = ui_call_for<reply>(
        parent_, [parent = parent_, target] { return ask_on_ui_thread(parent, target); });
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
