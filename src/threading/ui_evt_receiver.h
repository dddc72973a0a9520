// The one object of the process that receives the calls carried to the UI thread.
#pragma once

#include <QObject>

class ui_evt_receiver : public QObject {
    Q_OBJECT

public:
    // The receiver of the process, living on the thread that loaded the library (the UI thread).
    static ui_evt_receiver& instance();

protected:
    // Every custom event that reaches the receiver is an impl::ui_proc: runs it.
    void customEvent(QEvent* e) override;

private:
    ui_evt_receiver() = default;
};
