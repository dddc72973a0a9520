// The quarvel main window: the explorer in the middle with the filter box above it, the log pane
// docked below, and the commands that drive the explorer through qv::widget. Files dropped onto
// the window are opened as File ▸ Open... opens them.
#pragma once

#include "place_history.h"
#include "position.h"

#include <qv/widget.h>

#include <QMainWindow>

class QAction;
class QLabel;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class column_choice;
class column_menu;
class filter_bar;
class details_pane;
class log_pane;

class main_window : public QMainWindow {
    Q_OBJECT

public:
    // verbose shows the routine log lines too and copies the log to standard error.
    explicit main_window(bool verbose);
    // Tears the explorer down before the log pane, which receives its traces to the end.
    ~main_window() override;

    // Fills the central area with the explorer; false, with the reason in *error, when
    // libqv_widget.so or its create_widget cannot be had or create_widget fails.
    bool create_explorer(QString* error);
    // Drives explorer, made inside centralWidget() (create_explorer does this with the one it
    // creates), and gives its tree the columns and the export folder remembered from the last
    // run.
    void attach_explorer(qv::widget* explorer);
    // Everything the log has received so far.
    QString log_text() const;
    details_pane* details() const { return details_; }
    // The explorer that attach_explorer was given; null before.
    qv::widget* explorer() const { return explorer_; }

    // The explorer's operations; each says in the status bar what came of it. jump takes an
    // absolute, clean path (see clean_path) and adds the place to the history when it is found.
    bool jump(const QString& path, bool enter);
    // A local file or folder: a folder's row is selected, a file is entered.
    bool open_local(const QString& path);
    // Each of the local files and folders in turn, as the command line opens them.
    void open_files(const QStringList& paths);
    bool select(const position& where);
    // The rows of the place shown, the list's top level and none below it, become the selection
    // (what an export of the place's contents takes); false when the place shows none.
    bool select_shown_rows();
    void reset();
    // Nobody answers the explorer's questions (a script runs quarvel): it shows no dialog and
    // announces each default answer that it gives through answered_unattended.
    void answer_unattended();

    // Up to the parent of the place shown, keeping whether it is entered (and then selecting the
    // row of the place left); back and forward through the places shown, each place with the
    // rows open and selected as the window left them. Each does nothing where there is nowhere
    // to go.
    void go_up();
    void go_back();
    void go_forward();

signals:
    // A question or warning of the explorer that got its default answer; note names both.
    void answered_unattended(const QString& note);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    // The user entered a row in the explorer (its place_entered signal).
    void follow_entered(const QString& path);
    // The explorer showed a Find result the user opened (its place_found signal).
    void follow_found(const QString& path);
    // What the explorer tells the user about its own work (a long folder read, say).
    void show_explorer_message(const QString& text);
    // The user chose a folder for an export: the next run's chooser opens there.
    void keep_export_folder(const QString& folder);
    void keep_export_manifest(bool write);
    // The user refreshed the whole tree from the explorer's context menu.
    void follow_refresh();

private:
    // A place the explorer went to by itself becomes a step in the history.
    void follow_place(const place& where);
    bool show_place(const place& where);
    bool show_place_as_left(const place& where);
    void step_through_history(bool back);
    bool keep_view_after_failure(const tree_state& view);
    QString failed_jump_text(const QString& path) const;
    void select_came_from(const QString& name);
    void shown_anew();
    void reset_explorer();
    void after_reset();
    void follow_current_row();
    bool open_along(const place& where);
    void update_place();
    void create_menus(bool verbose_log);
    QAction* add_go_action(QMenu* menu, const QString& text, const QList<QKeySequence>& keys,
                           void (main_window::*slot)());
    void create_file_menu();
    void ask_path();
    void ask_position();
    void ask_file();
    void export_selection();
    void save_listing();
    void open_context_menu();
    QTreeView* tree() const;
    QTreeWidget* rows() const;
    void restore_settings();

    log_pane* log_;
    filter_bar* filter_;
    QWidget* explorer_area_; // the explorer's parent, below the filter box
    details_pane* details_;
    column_menu* column_menu_ = nullptr; // View > Columns
    qv::widget* explorer_ = nullptr; // owned by its tree, which the central widget owns
    QLabel* place_label_;            // the place shown, kept in the status bar
    column_choice* columns_ = nullptr; // owned by the tree's header
    place_history history_;
    bool jumping_ = false; // while the window's own request moves the tree
    QAction* up_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QString last_path_;
    bool last_enter_ = false;
    qv::jump_outcome failed_jump_{0, QString()}; // how the last jump that failed ended
    bool view_kept_ = true; // whether the last jump that failed left the view as it was
    position last_position_;
    int explorer_messages_ = 0; // how many the explorer has shown, so that select() keeps its own
};
