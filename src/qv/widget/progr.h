// The modal progress dialog shown while a background operation runs.
#pragma once

#include <QDialog>

// The user cannot close it (Escape and the window's close do nothing); it closes when the close
// request, a posted QEvent of type QEvent::User, arrives after the operation has ended.
class progr : public QDialog {
    Q_OBJECT

public:
    explicit progr(QWidget* parent);

    // Posts the close request; safe to call twice (a hidden dialog stays hidden).
    void post_close_request();

    bool event(QEvent* e) override;
    void reject() override;
};
