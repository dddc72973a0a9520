/*
 * Turns a failed file into one of three outcomes: a plain return lets the export go on,
 * `cancelled` ends it, and "Skip All" is remembered so that later failures return before the UI
 * thread is involved.
 */
#include "qv/widget/export/failure_prompt.h"

#include "diagnostics/baselib.h"
#include "diagnostics/errors.h"
#include "threading/ui_call.h"

#include <QObject>
#include <QWidget>

namespace {

// The values follow the order in which the button labels are passed to the box, whose result is
// compared with them, so labels and values must change together.
enum answer { skip = 0, skip_all = 1, cancel = 2 };

// What the UI thread hands back; the default (unanswered) is what a wait that nobody answered
// returns.
struct reply {
    bool answered = false;
    int button = cancel;
};

reply ask_on_ui_thread(QWidget* parent, const QString& failure)
{
    return {true,
            CorvaneMsgBoxEx(parent, failure,
                            QObject::tr("Skip it and go on with the rest, or cancel the export?"),
                            QString(),
                            QString(), 0x1001, QObject::tr("&Skip"), QObject::tr("Skip &All"),
                            QObject::tr("&Cancel"), skip, cancel, QString(), nullptr)};
}

} // namespace

void failure_prompt::skip_or_cancel(const QString& failure)
{
    if (skipping_all_ || !ask_)
        return;
    const reply r = ui_call_for<reply>(
        parent_, [parent = parent_, failure] { return ask_on_ui_thread(parent, failure); });
    if (!r.answered || r.button == cancel)
        throw cancelled();
    if (r.button == skip_all)
        skipping_all_ = true;
}
