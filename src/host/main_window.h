// The quarvel main window: the explorer in the middle, the log pane docked below, and the
// commands that drive the explorer through qv::widget.
#pragma once

#include "position.h"

#include <QMainWindow>

class log_pane;
namespace qv {
class widget;
}

class main_window : public QMainWindow {
    Q_OBJECT

public:
    // verbose copies the log to standard error.
    explicit main_window(bool verbose);
    // Tears the explorer down before the log pane, which receives its traces to the end.
    ~main_window() override;

    // Fills the central area with the explorer; false, with the reason in *error, when
    // libqv_widget.so or its create_widget cannot be had or create_widget fails.
    bool create_explorer(QString* error);
    // Everything the log has received so far.
    QString log_text() const;

    // The explorer's operations; each says in the status bar what came of it.
    bool jump(const QString& path, bool enter);
    bool select(const position& where);
    void reset();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void create_menus();
    void ask_path();
    void ask_position();
    void restore_settings();

    log_pane* log_;
    qv::widget* explorer_ = nullptr; // owned by its tree, which the central widget owns
    QString last_path_;
    bool last_enter_ = false;
    position last_position_;
};
