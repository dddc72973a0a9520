// The explorer: the tree of the plug-ins' items inside the host's window.
#pragma once

#include "diagnostics/log_sink.h"
#include "qv/widget/rows/child_list.h"
#include "qv/widget/view/column_fitter.h"
#include "qv/widget/export/drag_staging.h"
#include "qv/widget/export/export_summary.h"
#include "qv/widget/dialogs/unattended_password.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/view/root_view.h"
#include "qv/widget/operations/subtree_search.h"
#include "threading/bkg_thrd_use.h"
#include "threading/handover_box.h"

#include <qv/widget.h>

#include <QList>
#include <QPair>
#include <QPointer>
#include <QStack>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QSet>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <utility>

class extent_index;
class lvi;
class QDialog;
class QEventLoop;
class QTranslator;

// Made by create_widget (or by a browse dialog for its embedded tree). The list view owns the
// widget object: deleting the host's window deletes the list view, which deletes the rows, then
// this object, then its Qt children (the progress dialog). Everything runs on the UI thread.
// bkg_op_cb is a public base so that moc answers a cast by the name "bkg_op_cb" with it; done()
// itself stays private.
class widget_impl : public qv::widget, public bkg_op_cb {
    Q_OBJECT

public:
    class list_view;

    // What the engine and, through it, every plug-in call back: traces go to the host's sink
    // (on the UI thread only: from the worker they are handed over to it), and the questions to
    // the user are asked on the UI thread while the calling worker waits for the answer.
    class serialized_callbacks final : public qv::callbacks {
    public:
        // host may be null; ui_thread is the thread that made the widget.
        serialized_callbacks(qv::client_callbacks* host, widget_impl* widget, QThread* ui_thread);

        long reserved0() override;
        void reserved1() override;
        void trace(const char* text) override;
        bool ask_password(const char* caption, const char* label, char* buffer,
                          std::size_t size) override;
        qv::enumerator<qv::rwb>* browse(const char* text) override;
        void* reserved5(void* arg) override;
        bool ask_ok_cancel(const char* text) override;

    private:
        bool on_ui_thread() const { return QThread::currentThread() == ui_thread_; }

        qv::client_callbacks* host_;
        widget_impl* widget_;
        QThread* ui_thread_;
    };

    // Throws when the engine, its root items or the progress form cannot be had; everything made
    // so far is released again.
    widget_impl(QWidget* parent, bool multi_select, qv::client_callbacks* sink);
    ~widget_impl() override;

    bool select_at(unsigned int space, unsigned long long offset) override;
    bool jump_to_path(const char* path, bool enter) override;
    void reset() override;
    QList<qv::storage_space> storage_spaces() override;
    bool export_selection() override;
    void set_export_folder(const QString& folder) override;
    QList<qv::row_details> selected_details() override;
    bool start_preview(unsigned int max_bytes) override;
    void cancel_preview() override;
    bool open_current() override;
    QString current_path() override;
    bool export_to(const QString& folder, bool overwrite) override;
    void set_unattended_password(const QString& password) override;
    QList<qv::image_fact> current_image_facts() override;
    qv::image_verdict verify_image() override;
    void set_shown_columns(qv::optional_columns columns) override;
    qv::optional_columns shown_columns() override;
    QList<qv::row_attributes> selected_attributes() override;
    QList<qv::row_attributes> tree_attributes() override;
    // The tree is about to be sorted by column: the rows read what it shows if they have not
    // (unless an operation uses the plug-ins: the rows that have not then sort first).
    void sorting_by(int column);
    void set_export_manifest(bool write) override;
    bool start_name_search(const QString& text) override;
    void cancel_name_search() override;
    qv::listing_outcome save_listing(const QString& file, bool below_current,
                                     bool digests) override;
    bool current_has_data() override;
    std::optional<qv::file_hashes> current_file_hashes() override;
    qv::jump_outcome last_jump() override;

    // The item of the selected row (owned by the row), or null.
    qv::item* selected_item() const;
    list_view* view() const { return view_; }
    progr* progress_dialog() const { return progress_; }
    // Whether a preview runs, or its end has not yet arrived on the UI thread.
    bool previewing() const { return preview_worker_ && preview_worker_->busy(); }
    // What the rows keep beside the list, for checking them.
    const extent_index& extents() const { return *extents_; }
    const root_view& roots() const { return root_view_; }

    // The UI-side answers to a plug-in's questions. Once the view has gone they answer at once
    // as if cancelled. With the host's "unattended" property set no dialog is shown: each
    // question gets its default answer (OK; a prompt or a browse is cancelled), announced
    // through answered_unattended.
    bool ask_ok_cancel(const QString& text);
    // The password typed, or nothing when the prompt was cancelled.
    std::optional<QString> ask_password(const QString& caption, const QString& label);
    // Shows a browse dialog captioned after text and returns the readable blocks of the item
    // that the user picks there, owned by the caller; null when nothing is picked.
    qv::enumerator<qv::rwb>* browse(const QString& text);

    // Runs call(cancel_token&) on the worker, with the widget's callbacks object as the worker's
    // trace sink, while the modal progress dialog is up; done() closes the dialog. call reaches
    // the widget, its rows and dialogs only through ui_post_for and ui_call_for with the widget
    // (or the dialog) as target, so that what arrives after the widget has gone is dropped.
    // A launch that fails throws, with the dialog closed again: nothing else would close it.
    // UI thread.
    template <class F>
    void launch(F call)
    {
        // A preview may have begun during a dialog since the call was admitted.
        end_preview();
        progress_->show();
        try {
            worker_.launch(
                [sink = &callbacks_, call = std::move(call)](cancel_token& token) mutable {
                    scoped_sink installed(sink);
                    call(token);
                });
        } catch (...) {
            progress_->post_close_request();
            throw;
        }
    }
    // Emits signal with text from the event loop, never from inside a read, where a host slot
    // that resets or jumps would delete the row being read; dropped if the widget goes first.
    void tell_host(void (widget_impl::*signal)(const QString&), const QString& text);
    // Cancels the widget's own operations and waits for their end; the list view calls it
    // before it deletes the rows. UI thread.
    void end_operations();
    // Marks the rows whose item found damage since they were made (see lvi::update_damage).
    void mark_found_damage();
    // True while a plug-in's question, asked on the UI thread in the middle of a read of one of
    // the rows, is up: the rows, their items and this object must outlive that read.
    bool asking_on_ui_thread() const { return ui_questions_ > 0; }
    // The list view is being destroyed under such a read: keeps rows (taken out of the view)
    // until the read has returned, closes the open prompts, and deletes itself afterwards.
    void outlive_view(QList<QTreeWidgetItem*> rows);
    // Ends the preview and the name search under way and waits for them: the plug-ins are used
    // from one thread at a time, so whatever calls them on the UI thread while no operation runs
    // does this first. A name search ended so is announced to the host as stopped.
    void end_preview();
    // Puts the paths of the selected rows on the clipboard, one a line; a row that no path leads
    // to gives its name.
    void copy_paths();
    // Exports the row's file into a folder of its own in a private temporary folder and, once
    // that has ended, opens it with the desktop's application for it.
    void open_row(lvi& row);

    // The image that holds row (see current_image_facts), owned by the caller; null for none.
    // Nothing is read for it. UI thread.
    std::unique_ptr<qv::image_info, qv::delete_destroyable> image_holding(lvi& row) const;
    // Whether "Verify image" is offered on row: an image that stores a hash of its media holds
    // it.
    bool verifiable(lvi& row) const;
    // What each image on the way to rows (a row itself among them) says of itself, outermost
    // first, each image once: a "path" fact with the path of the image's row, then its own facts.
    // UI thread.
    QList<QPair<QString, QString>> image_facts_on_way(const QList<lvi*>& rows) const;
    // The rows that save_listing lists (see qv/widget.h); nothing when below_current and no
    // row is current. Throws what open_on_jump throws.
    std::optional<QList<lvi*>> listed_rows(bool below_current);
    // The verify of the image that holds row (an unread file row is entered first) behind the
    // progress dialog; cancelled tells whether the user cancelled it. Throws cancelled when the
    // widget was destroyed meanwhile.
    struct verify_answer {
        qv::image_verdict verdict{2, QString()};
        bool cancelled = false;
    };
    verify_answer verify_row(lvi& row);
    // The context menu's "Verify image": the verdict in a box, none for a cancel.
    void verify_from_menu(lvi& row);

    // Whether Find is offered on row: a folder, an entered file or a file of a container type.
    bool findable(lvi& row) const;
    // Asks what to find below row, searches in the background and shows the matches; the one
    // the user chooses is jumped to.
    void find_in_row(lvi& row);
    // The search behind the progress dialog; nothing when the user cancelled it or it failed.
    // Throws cancelled when the widget was destroyed meanwhile.
    std::optional<search_result> find_below(lvi& row, const search_request& request);
    // Where the matches' paths below row start (see subtree_search::run): empty for a top-level
    // row, nothing where no path leads to row.
    std::optional<QString> search_prefix(const lvi& row) const;
    // The row that start_name_search searches below; null where there is none.
    lvi* search_start() const;
    // Cancels the name search under way and waits for it; with announce, the host hears that it
    // stopped (name_search_ended with status 2).
    void end_search(bool announce);

    // The background operations, run on the worker through launch(); each catches its own
    // failures and reports them in a warning box. rows stay valid while the operation runs: the
    // widget is busy meanwhile, and its destruction ends the operation first.
    // Entering stops at the next entry of the listing once cancelled; the row then stays as it
    // was.
    void enter_item(lvi* row, cancel_token& cancel);
    // Reads the children of a file row on a jump's way as opening the row would (which enters
    // the file), cancelled as entering is; a listing that fails is noted by the row, as an
    // opening does, without a warning.
    void enter_on_way(lvi* row, cancel_token& cancel);
    void reread_items(const QList<lvi*>& rows, cancel_token& cancel);
    // One row of a reread; false, after the warning, when it failed.
    bool reread_row(lvi& row);
    // What the user hears after an export that went to its end: the summary of what it wrote,
    // or only its warnings (an export that the explorer makes for itself, such as a drag's); a
    // failure is a warning box. With host, the host hears of every end through export_ended.
    enum class export_word { summary, warnings_only, host };
    // Writes the rows' items into the local folder destination (no trailing "/"); true when it
    // went to its end. overwriting answers the overwrite question without asking; nothing
    // asks the user.
    // With manifest, the export's manifest is written into destination at its end.
    bool export_items(const QList<lvi*>& rows, const QString& destination, cancel_token& cancel,
                      export_word word = export_word::summary,
                      std::optional<bool> overwriting = std::nullopt, bool manifest = false);
    // What a plug-in says lies at a position (see qv::item::locate).
    struct located {
        qv::place_kind kind = qv::place_unknown;
        QString path;
    };
    // Asks row's item what lies at offset of space; the answer goes to *answer, which stays
    // place_unknown when the user cancels or the plug-in fails.
    void locate_item(lvi* row, unsigned int space, unsigned long long offset,
                     std::shared_ptr<located> answer, cancel_token& cancel);
    // Walks row's subtree for find_below; the result goes to *answer, which stays empty when the
    // user cancels or the walk fails.
    void find_items(lvi* row, const search_request& request, const std::optional<QString>& prefix,
                    std::shared_ptr<std::optional<search_result>> answer, cancel_token& cancel);
    // Reads the start of the row's first readable block for start_preview and hands it to the UI
    // thread, where it is announced unless a later preview has been asked for meanwhile.
    void read_preview(lvi* row, unsigned int max_bytes, quint64 ticket, cancel_token& cancel);
    // Walks row's subtree for start_name_search and hands the matches and the end to the UI
    // thread, where they are announced unless another search has been asked for meanwhile.
    // children are the items of row's rows, if read (see child_items); else row's item is
    // listed or opened anew.
    void search_names(lvi* row, const std::vector<qv::item*>& children, const QString& text,
                      const std::optional<QString>& prefix, quint64 ticket, cancel_token& cancel);
    std::vector<qv::item*> child_items(lvi& row) const;

signals:
    // The user entered a row and its contents are shown; path names the row as jump_to_path reads
    // paths. Emitted once the operation has ended, so that the host's calls are taken again.
    void place_entered(const QString& path);
    // The explorer showed the row at path (as jump_to_path without enter does) for the user's
    // choice of a Find result. Queued, as every signal to the host.
    void place_found(const QString& path);
    // A short message for the host's status bar: a folder read that took long, or why a folder
    // gives nothing.
    void status_message(const QString& text);
    // A question or warning that got its default answer without a dialog, as note says.
    void answered_unattended(const QString& note);
    // The user chose folder as an export's destination.
    void export_folder_chosen(const QString& folder);
    // The user chose whether an export writes a manifest.
    void export_manifest_chosen(bool write);
    // The user refreshed the whole tree from its context menu.
    void tree_refreshed();
    // The bytes that start_preview asked for; failure says why none could be read.
    void preview_ready(const QByteArray& data, const QString& failure);
    // The export that export_to started: its progress, and its end (see qv/widget.h).
    void export_progressed(const QString& text);
    void export_ended(const QString& summary, const QStringList& left_out, int status);
    // A verify of an image's stored hashes has ended (see qv/widget.h).
    void image_verified(const QString& text, int status);
    // The name search that start_name_search started: matches in batches, then its end (see
    // qv/widget.h).
    void name_search_matched(const QStringList& paths);
    void name_search_ended(int status);
    // A listing has ended (see qv/widget.h).
    void listing_saved(const QString& text, int status);

private slots:
    void on_contextmenu(QTreeWidgetItem* row, const QPoint& position);
    void on_dblclick(QTreeWidgetItem* row);
    void on_cancel();

private:
    class ui_question;
    // Cancels the password prompts that are up: they answer as if the user had cancelled.
    void close_prompts();

    // What an operation hands to the UI thread; dropped once the widget or its dialog has gone.
    void post_caption(const QString& caption);
    void post_warning(const QString& text);
    // Gives children to row, which then opens, and waits until the row has made its rows: making
    // them calls into the plug-in, which is used from one thread at a time.
    void hand_over_children(lvi* row, child_list children);
    // A warning box with OK, or its note when nobody is there to see it.
    void warn(const QString& text);
    // The host's "unattended" property: nobody is there to answer a dialog.
    bool unattended() const;
    // Announces that question got answer without asking, once per widget: a plug-in that asks
    // again at each read would otherwise repeat it for every block.
    void note_unattended(const QString& question, const QString& answer);
    // Notes the path of the row just entered, for done() to announce.
    void post_entered(lvi* row);
    // Hands the word after an export to the UI thread: the summary box, or with warnings_only,
    // a warning box only where the summary has warnings; a warning box for a failure, nothing
    // for a cancel; with host, the end for done() to announce.
    void post_summary(const export_summary& summary, export_word word);
    // Keeps the end of the export that export_to started, for done() to announce. UI thread.
    void keep_host_export_end(const export_summary& summary);
    // Announces the end that keep_host_export_end kept, if any, through export_ended.
    void announce_host_export_end();
    // The progress dialog's text, passed on while the export that export_to started runs.
    void pass_on_progress(const QString& text, const QString& counts);
    // The selected rows when there are some and every one can be exported; else nothing.
    std::optional<QList<lvi*>> exportable_selection() const;
    // The refusal of an export that would write into a local folder that it reads (see
    // source_folder.h): local_paths are the rows' local paths; empty when there is none.
    // Worker thread.
    QString exported_into_itself(const QList<QByteArray>& local_paths, const QString& destination);
    // The selected rows in tree order: depth-first, each row before its children.
    QList<lvi*> selected_rows() const;
    // The context menu's commands.
    void refresh_rows(const QList<lvi*>& selection);
    void export_rows(const QList<lvi*>& selection);
    // The selected rows dragged out of the tree (see drag_out.cpp); the list view calls it when
    // a drag begins.
    void drag_out();
    // Exports rows into folder behind the progress dialog and waits for the end; true when the
    // export went to its end.
    bool export_for_drag(const QList<lvi*>& rows, const QString& folder);
    void connect_view();
    // The current row if it is selected, else null.
    lvi* current_row() const;
    // Opens the file that open_row exported.
    void open_exported(const QString& expected);

    void done() override;
    // Opens row for a jump; a file row whose children are unread is entered first (enter_on_way)
    // while the jump waits in a loop of its own. Throws cancelled when the user cancelled that
    // or the widget was destroyed meanwhile: the caller then touches nothing of the widget.
    void open_on_jump(lvi& row);
    // A jump entered row, and no plug-in opened it: its rows are its own readable blocks. The
    // user hears at once why, in the status bar and the log.
    void tell_if_not_opened(const lvi& row);
    // Throws cancelled once the host has deleted its window, which it may do while a plug-in
    // called on the UI thread asks the user: the rows are then kept for that call only, and
    // nothing more of a jump or a locate may run (its next step would need the progress dialog).
    void stop_if_view_gone() const;
    // Waits in a loop of its own until the operation just launched has ended (done() ends the
    // loop). Throws cancelled when the widget was destroyed meanwhile.
    void wait_for_operation();
    // select_at's answer from the plug-in that numbered space, asked through the item of asked
    // (a row in that space): the row that it names is opened up to and selected, and a status
    // message says what lies there unless it is a file's data. Null when the plug-in knows
    // nothing of the position (or is too old to be asked, or the user cancelled): then the rows
    // read so far answer. Throws what open_on_jump throws.
    std::optional<bool> select_located(lvi& asked, unsigned int space, unsigned long long offset);
    // The row below container that path leads to (see match_path), opening the rows on the way,
    // whatever place the list shows; null when there is none. Throws what open_on_jump throws.
    lvi* match_in_place(lvi& container, const QString& path);
    // What the item of asked says lies at offset, asked on the worker behind the progress
    // dialog.
    located locate_in_background(lvi& asked, unsigned int space, unsigned long long offset);
    // The row whose contents a plug-in's paths start from for the rows in row's space: the
    // nearest entered row above it, else the top-level row above it.
    lvi& container_of(lvi& row) const;
    // The status message that says what lies at offset when it is no file's data; holder is the
    // row selected for it, or null.
    void tell_place(qv::place_kind kind, unsigned long long offset, const lvi* holder);
    // jump_to_path's work, from the normal top level on; throws what open_on_jump throws.
    bool jump(const QString& path, bool enter);
    // Records how a jump to path ended without its row, and traces why.
    void jump_ended_without(int status, const QString& reason, const char* path);
    static QString find_failure_text(const std::exception& failure);
    // The door of every host call and user command: false while an operation of this widget is
    // under way (with a trace naming call, unless null), and the call then leaves the rows alone;
    // else the preview under way has been ended, so that the plug-ins are used from one thread.
    bool admitted(const char* call);
    void build_view(QWidget* parent, bool multi_select);
    // Tells every row, in the list and set aside, to read what the optional columns in wanted
    // show; rows made later read it too.
    void want_columns(qv::optional_columns wanted);
    void add_root_rows();
    void tear_down_view() noexcept;
    // Takes the widget's translator out of the application and frees it, so that the
    // translators of widgets that have gone (each browse dialog makes one) do not pile up.
    void remove_translator() noexcept;

    list_view* view_ = nullptr;
    qv::client_callbacks* sink_;
    serialized_callbacks callbacks_;
    qv::destroyable_ptr<qv::engine> engine_;
    qv::destroyable_ptr<qv::enumerator<qv::item>> roots_;
    // Child lists posted by operations and not yet taken by their rows; released before roots_
    // and engine_.
    handover_box<child_list> arriving_children_;
    std::shared_ptr<extent_index> extents_;
    bkg_thrd_use worker_;
    // Previews run on the same worker but are not operations of the explorer: no dialog, and the
    // host's calls are still taken (each ends the preview first).
    // Made with the first preview.
    std::unique_ptr<bkg_thrd_use> preview_worker_;
    quint64 preview_ticket_ = 0; // of the latest preview asked for; a delivery of another is dropped
    // Name searches run as previews do; made with the first.
    std::unique_ptr<bkg_thrd_use> search_worker_;
    quint64 search_ticket_ = 0; // of the latest search; a delivery of another is dropped
    bool searching_ = false;    // from a search's start until its end arrives or it is ended
    QString opening_file_;       // what the export that Open started writes; empty for none
    // failed_block_reads() when the rows were last walked for damage.
    unsigned long long failed_reads_seen_ = 0;
    // Installed for this widget; the application, its parent, may have freed it first.
    QPointer<QTranslator> translator_;
    progr* progress_ = nullptr;
    QStack<QWidget*> dialogs_; // open browse dialogs, not owned; the top is the next one's parent
    QList<QPointer<QDialog>> prompts_; // open password prompts, which have no parent
    int ui_questions_ = 0;             // questions of the plug-ins open on the UI thread
    QList<QTreeWidgetItem*> orphaned_rows_; // kept by outlive_view
    QSet<QString> unattended_notes_;        // given by note_unattended
    root_view root_view_;
    QString entered_path_; // of the row that the ending enter operation showed; empty for none
    // The loop in which a call on the UI thread waits for its operation (a host's jump or search
    // for its enter, a drag for its export), if any.
    QEventLoop* host_wait_ = nullptr;
    QString export_folder_; // where the export's folder chooser opens
    bool export_manifest_ = false; // whether an export writes a manifest
    bool host_export_running_ = false; // from export_to until its end has been announced
    std::optional<export_summary> host_export_end_; // kept for done() to announce
    unattended_password unattended_password_;
    qv::jump_outcome last_jump_{0, QString()};
    drag_staging staging_;
    qv::optional_columns shown_columns_ = 0;
    qv::optional_columns rows_want_ = 0; // what want_columns last told the rows
};

// Marks a plug-in's question, asked on the UI thread in the middle of a read, while it is up. The
// last one to end lets a widget whose view went meanwhile delete itself, once control is back in
// the event loop that the read was called from.
class widget_impl::ui_question {
public:
    explicit ui_question(widget_impl& widget) : widget_(widget) { ++widget_.ui_questions_; }
    ~ui_question();
    ui_question(const ui_question&) = delete;
    ui_question& operator=(const ui_question&) = delete;

private:
    widget_impl& widget_;
};

// The visible tree. It routes every expansion of a row through lvi::setOpen, so that the
// children are read before the row is painted open, and sorts by the column the user clicks.
class widget_impl::list_view : public QTreeWidget {
public:
    explicit list_view(QWidget* parent);
    // Deletes the rows, then the widget object (unless detached), then its Qt children.
    ~list_view() override;

    void attach(widget_impl* owner) { owner_ = owner; }
    // The widget object, or null once detached.
    widget_impl* owner() const { return owner_; }
    // Adds row to the selection; in single selection it replaces the selected row.
    void select_row(lvi& row);
    // The column widths (see column_fitter): widened after rows were added or opened, fitted
    // anew when the place shown changes, and fitted anew without the user's widths on a reset.
    void fit_columns() { columns_.grow(); }
    void refit_columns() { columns_.refit(); }
    void reset_columns() { columns_.reset(); }
    // While it lives, rows that open or close leave the columns alone: a jump opens rows along
    // its path and fits the columns once, at its end. A view deleted meanwhile is left alone.
    class fitting_hold {
    public:
        explicit fitting_hold(list_view& view)
            : view_(&view), previous_(std::exchange(view.fitting_held_, true))
        {
        }
        ~fitting_hold()
        {
            if (view_)
                view_->fitting_held_ = previous_;
        }
        fitting_hold(const fitting_hold&) = delete;
        fitting_hold& operator=(const fitting_hold&) = delete;

    private:
        QPointer<list_view> view_;
        bool previous_;
    };
    void detach() { owner_ = nullptr; }
    // An opening that reads a row's children for longer than this says so in a status message.
    // 300 ms; tests lower it to see the message without a slow read.
    void set_slow_read_ms(int ms) { slow_read_ms_ = ms; }

protected:
    // Return or Enter on the current row enters it, as a double-click does.
    void keyPressEvent(QKeyEvent* event) override;
    // A click on a row's arrow, a double-click and the keys open rows inside Qt's handling of
    // the event; see row_expanded.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Rows dragged out are exported first (widget_impl::drag_out).
    void startDrag(Qt::DropActions supported) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void row_expanded(lvi& row);
    // Reads the children of row, which has just been opened, and reports a slow read.
    void read_opened_row(lvi& row);
    void report_read(const lvi& row, qint64 ms);

    widget_impl* owner_ = nullptr;
    column_fitter columns_{*this};
    bool fitting_held_ = false;
    bool in_user_input_ = false; // inside Qt's handling of a mouse or key event of the list
    int slow_read_ms_ = 300;
};
