// What the progress dialog shows while a plug-in looks for what lies at a position, and the
// user's cancel handed to the plug-in.
#pragma once

#include "threading/cancel_token.h"

#include <qv/item.h>

#include <QString>

#include <chrono>

class progr;

// The dialog hears of the plug-in's steps at most every 100 ms, through posted calls. Worker
// thread.
class locate_progress final : public qv::progress {
public:
    // dialog: the widget's progress dialog; calls that arrive after it has gone are dropped.
    locate_progress(progr* dialog, const cancel_token& cancel, QString text)
        : dialog_(dialog), cancel_(cancel), text_(std::move(text))
    {
    }

    // False once the user has cancelled.
    bool step(unsigned long long done, unsigned long long total) override;

private:
    progr* dialog_;
    const cancel_token& cancel_;
    QString text_;
    std::chrono::steady_clock::time_point next_post_{};
};
