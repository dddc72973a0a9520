#include "main_window.h"

#include "column_menu.h"
#include "details_pane.h"
#include "filter_bar.h"
#include "listing_dialog.h"
#include "log_pane.h"
#include "open_dialog.h"
#include "path_cleaning.h"
#include "path_dialog.h"
#include "position_dialog.h"
#include "tree_columns.h"
#include "tree_state.h"
#include "widget_loader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSettings>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <qv/widget.h>

namespace {
// How long a status bar message about an outcome stays; the place shown stays for good.
constexpr int message_ms = 10000;

bool is_filtered_out(const QTreeWidgetItem& row)
{
    for (const QTreeWidgetItem* at = &row; at; at = at->parent()) {
        if (at->isHidden())
            return true;
    }
    return false;
}
} // namespace

main_window::main_window(bool verbose)
    : log_(new log_pane(verbose, this)), filter_(nullptr), explorer_area_(nullptr),
      details_(new details_pane(this)),
      place_label_(new QLabel(this))
{
    setCentralWidget(new QWidget(this));
    auto* layout = new QVBoxLayout(centralWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    filter_ = new filter_bar(centralWidget());
    explorer_area_ = new QWidget(centralWidget());
    layout->addWidget(filter_);
    layout->addWidget(explorer_area_, 1);
    setAcceptDrops(true);
    addDockWidget(Qt::BottomDockWidgetArea, log_);
    addDockWidget(Qt::RightDockWidgetArea, details_);
    place_label_->setTextFormat(Qt::PlainText); // a name may hold "<"
    // Without stretch, so that the messages about outcomes keep the room on its left.
    statusBar()->addPermanentWidget(place_label_);
    create_menus(verbose);
    restore_settings();
    update_place();
}

main_window::~main_window()
{
    // The explorer may still trace while it goes (plug-ins unloading), so it must go first.
    delete takeCentralWidget();
}

bool main_window::create_explorer(QString* error)
{
    const qv_create_widget_fn create = load_create_widget(error);
    if (!create)
        return false;
    // The tree that create_widget puts into the central widget owns the returned object.
    qv::widget* explorer = create(explorer_area_, /*multi_select=*/true, log_);
    if (!explorer) {
        *error = tr("The explorer could not be created (create_widget failed).");
        return false;
    }
    attach_explorer(explorer);
    return true;
}

void main_window::attach_explorer(qv::widget* explorer)
{
    explorer_ = explorer;
    if (QTreeView* view = tree()) {
        const bool chosen =
            restore_columns(*view, QSettings().value("tree_columns").toByteArray());
        columns_ = new column_choice(*view->header(), chosen);
    }
    // After the header's own state, whose hidden sections may be from another choice.
    column_menu_->attach(explorer);
    auto* rows = centralWidget()->findChild<QTreeWidget*>();
    if (rows) {
        connect(rows, &QTreeWidget::currentItemChanged, this,
                &main_window::follow_current_row);
        // Rows read when a folder opens come unfiltered.
        connect(rows, &QTreeWidget::itemExpanded, filter_, &filter_bar::refilter);
        filter_->set_tree(rows);
    }
    filter_->set_explorer(explorer);
    // A match is gone to as Go to path goes: the title and the history follow.
    connect(filter_, &filter_bar::match_chosen, this,
            [this](const QString& path) { jump(path, false); });
    details_->attach(explorer, rows);
    explorer->set_export_folder(QSettings().value("export_folder").toString());
    // qv::widget has no meta-object of its own: the signal is known by its text, and an
    // explorer without it is followed through its current row alone.
    if (explorer->metaObject()->indexOfSignal("place_entered(QString)") >= 0)
        connect(explorer, SIGNAL(place_entered(QString)), this, SLOT(follow_entered(QString)));
    // The signal is the explorer object's own, outside the qv::widget interface: connected by
    // its name, and only where the explorer has it.
    if (explorer->metaObject()->indexOfSignal("place_found(QString)") >= 0)
        connect(explorer, SIGNAL(place_found(QString)), this, SLOT(follow_found(QString)));
    if (explorer->metaObject()->indexOfSignal("status_message(QString)") >= 0)
        connect(explorer, SIGNAL(status_message(QString)), this,
                SLOT(show_explorer_message(QString)));
    if (explorer->metaObject()->indexOfSignal("export_folder_chosen(QString)") >= 0)
        connect(explorer, SIGNAL(export_folder_chosen(QString)), this,
                SLOT(keep_export_folder(QString)));
    // The manifest's check box of the export's dialog is remembered like its folder; an
    // explorer without it has no set_export_manifest to call.
    if (explorer->metaObject()->indexOfSignal("export_manifest_chosen(bool)") >= 0) {
        explorer->set_export_manifest(QSettings().value("export_manifest").toBool());
        connect(explorer, SIGNAL(export_manifest_chosen(bool)), this,
                SLOT(keep_export_manifest(bool)));
    }
    if (explorer->metaObject()->indexOfSignal("tree_refreshed()") >= 0)
        connect(explorer, SIGNAL(tree_refreshed()), this, SLOT(follow_refresh()));
}

void main_window::keep_export_folder(const QString& folder)
{
    QSettings().setValue("export_folder", folder);
}

void main_window::keep_export_manifest(bool write)
{
    QSettings().setValue("export_manifest", write);
}

// As after F5: the tree is the plug-ins' roots again, no place shown.
void main_window::follow_refresh()
{
    if (columns_)
        columns_->forget();
    after_reset();
}

void main_window::answer_unattended()
{
    explorer_->setProperty("unattended", true);
    if (explorer_->metaObject()->indexOfSignal("answered_unattended(QString)") >= 0)
        connect(explorer_, SIGNAL(answered_unattended(QString)), this,
                SIGNAL(answered_unattended(QString)));
}

void main_window::show_explorer_message(const QString& text)
{
    ++explorer_messages_;
    statusBar()->showMessage(text, message_ms);
}

// The user moving through the normal tree moves the place shown with them, so that the title
// and Up follow what they look at; the contents of an entered place stay that place.
void main_window::follow_current_row()
{
    const std::optional<place> shown = history_.current();
    if (jumping_ || (shown && shown->enter))
        return;
    const QString path = explorer_->current_path();
    if (path.isEmpty())
        return;
    history_.follow(place{path, false});
    update_place();
}

// Entering a row shows its contents as a jump there with enter does, and is a step in the history.
void main_window::follow_entered(const QString& path)
{
    follow_place(place{path, true});
}

// A Find result the user opened is shown as a jump there is.
void main_window::follow_found(const QString& path)
{
    follow_place(place{path, false});
}

void main_window::follow_place(const place& where)
{
    statusBar()->clearMessage();
    history_.visit(where);
    update_place();
    shown_anew();
}

QString main_window::log_text() const
{
    return log_->text();
}

// A path that is not found leaves the window as it was: the explorer's jump has already moved
// the tree on its way, so the place shown and its rows are shown again.
bool main_window::jump(const QString& path, bool enter)
{
    const place where{path, enter};
    const tree_state before = rows() ? capture_state(*rows()) : tree_state{};
    history_.keep_view(before);
    const bool found = show_place(where);
    if (found)
        history_.visit(where);
    else
        view_kept_ = keep_view_after_failure(before);
    update_place();
    shown_anew();
    return found;
}

// False when the place shown could not be had again and the tree shows its top instead.
bool main_window::keep_view_after_failure(const tree_state& view)
{
    const std::optional<place> shown = history_.current();
    const QScopedValueRollback<bool> own(jumping_, true);
    const bool at_top = !shown || shown->path == QLatin1String("/");
    const bool back =
        !at_top && explorer_->jump_to_path(shown->path.toUtf8().constData(), shown->enter);
    // The top is the tree as a reset shows it; a place that can no longer be had falls back to it.
    if (!back) {
        explorer_->reset();
        if (!at_top)
            history_.leave();
    }
    if (QTreeWidget* view_rows = rows())
        restore_state(*view_rows, view);
    return back || at_top;
}

bool main_window::open_local(const QString& path)
{
    return jump(path, !QFileInfo(path).isDir());
}

void main_window::open_files(const QStringList& paths)
{
    for (const QString& path : paths)
        open_local(clean_path(path, starting_folder()));
}

void main_window::dragEnterEvent(QDragEnterEvent* event)
{
    if (!dropped_local_files(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void main_window::dropEvent(QDropEvent* event)
{
    const QStringList files = dropped_local_files(*event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    open_files(files);
}

// The filter box filters what is shown now, and the keys go to its rows: the arrow keys move
// through them whichever pane or dialog had the focus before.
void main_window::shown_anew()
{
    filter_->refilter();
    if (QTreeWidget* view = rows())
        view->setFocus(Qt::OtherFocusReason);
}

bool main_window::show_place(const place& where)
{
    // The explorer's paths lead below its root rows, so no path names the roots themselves:
    // "/", the top, is the tree as reset shows it, the roots closed.
    if (where.path == QLatin1String("/")) {
        reset_explorer();
        return true;
    }
    const bool found = open_along(where);
    if (found) {
        statusBar()->clearMessage();
        return true;
    }
    failed_jump_ = explorer_->last_jump();
    statusBar()->showMessage(failed_jump_text(where.path), message_ms);
    return false;
}

QString main_window::failed_jump_text(const QString& path) const
{
    switch (failed_jump_.status) {
    case 2:
        return tr("Opening %1 was cancelled.").arg(path);
    case 3:
        return tr("%1 could not be opened: %2.").arg(path, failed_jump_.reason);
    default:
        return tr("Path not found: %1").arg(path);
    }
}

// Back and forward return to a place with its rows as the window left them.
bool main_window::show_place_as_left(const place& where)
{
    if (!show_place(where))
        return false;
    if (QTreeWidget* view = rows()) {
        const QScopedValueRollback<bool> own(jumping_, true);
        restore_state(*view, where.view);
    }
    return true;
}

// The jump reads each folder on its way on this thread, which can take a while for a large one
// (a file on its way is entered behind the explorer's progress dialog): the cursor and the status
// bar say that it runs, the message painted before the work starts.
bool main_window::open_along(const place& where)
{
    statusBar()->showMessage(tr("Opening %1...").arg(where.path));
    statusBar()->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QScopedValueRollback<bool> own(jumping_, true);
    return explorer_->jump_to_path(where.path.toUtf8().constData(), where.enter);
}

// The title and the status bar name the place shown; the commands follow what the history allows.
void main_window::update_place()
{
    const std::optional<place> shown = history_.current();
    if (shown) {
        setWindowTitle(tr("%1 – Quarvel").arg(shown->path));
        place_label_->setText(shown->enter ? tr("Contents of %1").arg(shown->path)
                                           : tr("At %1").arg(shown->path));
    } else {
        setWindowTitle(tr("Quarvel"));
        place_label_->clear();
    }
    up_->setEnabled(shown && parent_path(shown->path));
    back_->setEnabled(history_.can_go_back());
    forward_->setEnabled(history_.can_go_forward());
}

void main_window::go_up()
{
    const std::optional<place> shown = history_.current();
    if (!shown)
        return;
    const std::optional<QString> parent = parent_path(shown->path);
    if (parent && jump(*parent, shown->enter) && shown->enter)
        select_came_from(QFileInfo(shown->path).fileName());
}

// Up from an entered place shows its parent's contents, among them the row of the place left.
void main_window::select_came_from(const QString& name)
{
    QTreeWidget* view = rows();
    QTreeWidgetItem* row = view ? row_named(*view, {name}) : nullptr;
    if (!row)
        return;
    const QScopedValueRollback<bool> own(jumping_, true);
    select_only(*view, *row);
}

void main_window::go_back()
{
    step_through_history(true);
}

void main_window::go_forward()
{
    step_through_history(false);
}

// A place of the history that is gone leaves it, and the window stays where it was; after a
// failed jump, when no place is shown, the window shows none still.
void main_window::step_through_history(bool back)
{
    const tree_state before = rows() ? capture_state(*rows()) : tree_state{};
    const bool was_shown = history_.current().has_value();
    history_.keep_view(before);
    const std::optional<place> where = back ? history_.back() : history_.forward();
    if (where && !show_place_as_left(*where)) {
        if (was_shown) {
            history_.forget_current(back);
            view_kept_ = keep_view_after_failure(before);
        } else {
            history_.leave();
        }
    }
    update_place();
    shown_anew();
}

// The row found replaces the selection, so that what is done to the selection next is done to it
// alone; it is shown, the filter cleared if it hid the row.
bool main_window::select(const position& where)
{
    QTreeWidget* view = rows();
    const QList<QTreeWidgetItem*> before = view ? view->selectedItems() : QList<QTreeWidgetItem*>();
    if (view)
        view->clearSelection();
    const int messages = explorer_messages_;
    const bool found = explorer_->select_at(where.space, where.offset);
    if (view && found) {
        if (QTreeWidgetItem* row = view->selectedItems().value(0)) {
            if (is_filtered_out(*row))
                filter_->close_filter();
            const QScopedValueRollback<bool> own(jumping_, true);
            select_only(*view, *row);
        }
    } else if (view) {
        for (QTreeWidgetItem* row : before)
            row->setSelected(true);
    }
    // The explorer said what lies there (slack, free space, a table): its words stand.
    if (explorer_messages_ != messages)
        return found;
    const QString place = tr("space %1, offset %2 (0x%3)")
                              .arg(where.space)
                              .arg(where.offset)
                              .arg(where.offset, 0, 16);
    // Without the plug-in's answer, what the explorer finds is what its rows have read.
    statusBar()->showMessage(
        found ? tr("Selected the row at %1").arg(place)
              : tr("Nothing found at %1 in the rows read so far. Open or enter what holds the "
                   "data, or check the space number.")
                    .arg(place),
        message_ms);
    return found;
}

bool main_window::select_shown_rows()
{
    QTreeWidget* view = rows();
    if (!view || view->topLevelItemCount() == 0)
        return false;
    const QScopedValueRollback<bool> own(jumping_, true);
    view->clearSelection();
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        view->topLevelItem(i)->setSelected(true);
    return true;
}

// The explorer fits its columns anew on a reset, the user's widths gone.
void main_window::reset_explorer()
{
    const QScopedValueRollback<bool> own(jumping_, true);
    explorer_->reset();
    if (columns_)
        columns_->forget();
}

void main_window::reset()
{
    reset_explorer();
    after_reset();
}

void main_window::after_reset()
{
    history_.leave();
    update_place();
    shown_anew();
    statusBar()->showMessage(tr("Reset"), message_ms);
}

void main_window::closeEvent(QCloseEvent* event)
{
    QSettings settings;
    settings.setValue("geometry", saveGeometry());
    settings.setValue("state", saveState());
    if (const QTreeView* view = tree())
        settings.setValue("tree_columns", save_columns(*view, columns_ && columns_->chosen()));
    QMainWindow::closeEvent(event);
}

void main_window::create_menus(bool verbose_log)
{
    create_file_menu();

    QMenu* go = menuBar()->addMenu(tr("&Go"));
    add_go_action(go, tr("&Go to path..."), {QKeySequence(Qt::CTRL | Qt::Key_L)},
                  &main_window::ask_path);
    up_ = add_go_action(go, tr("&Up"),
                        {QKeySequence(Qt::ALT | Qt::Key_Up), QKeySequence(Qt::Key_Backspace)},
                        &main_window::go_up);
    back_ = add_go_action(go, tr("&Back"), {QKeySequence(Qt::ALT | Qt::Key_Left)},
                          &main_window::go_back);
    forward_ = add_go_action(go, tr("&Forward"), {QKeySequence(Qt::ALT | Qt::Key_Right)},
                             &main_window::go_forward);
    go->addSeparator();
    add_go_action(go, tr("&Select at position..."), {}, &main_window::ask_position);
    add_go_action(go, tr("&Reset"), {QKeySequence(Qt::Key_F5)}, &main_window::reset);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(tr("&Filter..."), QKeySequence(Qt::CTRL | Qt::Key_F), filter_,
                    &filter_bar::open);
    view->addAction(log_->toggleViewAction());
    QAction* details = details_->toggleViewAction();
    details->setText(tr("&Details"));
    details->setShortcut(QKeySequence(Qt::Key_F3));
    view->addAction(details);
    column_menu_ = new column_menu(this);
    view->addMenu(column_menu_);
    QAction* verbose = view->addAction(tr("&Verbose log"));
    verbose->setObjectName("verbose_log");
    verbose->setCheckable(true);
    verbose->setChecked(verbose_log || QSettings().value("verbose_log").toBool());
    log_->set_verbose(verbose->isChecked());
    // Only the user's choice is remembered, not that of --verbose.
    connect(verbose, &QAction::triggered, this, [this](bool on) {
        QSettings().setValue("verbose_log", on);
        log_->set_verbose(on);
    });
}

void main_window::create_file_menu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                    &main_window::ask_file);
    file->addAction(tr("&Export..."), QKeySequence(Qt::CTRL | Qt::Key_E), this,
                    &main_window::export_selection);
    file->addAction(tr("Save &listing as..."), this, &main_window::save_listing);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);
    // Shift+F10 is the other key of the context menu, beside the Menu key.
    QAction* context_menu = new QAction(this);
    context_menu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    connect(context_menu, &QAction::triggered, this, &main_window::open_context_menu);
    addAction(context_menu);
}

QAction* main_window::add_go_action(QMenu* menu, const QString& text,
                                    const QList<QKeySequence>& keys, void (main_window::*slot)())
{
    QAction* action = menu->addAction(text, this, slot);
    action->setShortcuts(keys);
    return action;
}

void main_window::ask_path()
{
    const std::optional<place> shown = history_.current();
    const QString base = shown ? shown->path : starting_folder();
    path_dialog dialog(last_path_, last_enter_, base, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    last_path_ = dialog.path();
    last_enter_ = dialog.enter();
    const QString path = clean_path(last_path_, base);
    // A cancel was the user's own choice: the status bar says it, and no box comes.
    if (jump(path, last_enter_) || failed_jump_.status == 2)
        return;
    const QString what = failed_jump_.status == 3
        ? failed_jump_text(path)
        : tr("The path %1 was not found.").arg(path);
    QMessageBox::warning(this, tr("Quarvel"),
                         what + QLatin1Char(' ')
                             + (view_kept_ ? tr("The view stays as it was.")
                                           : tr("The view shows the top of the tree again.")));
}

void main_window::ask_file()
{
    const std::optional<place> shown = history_.current();
    open_dialog dialog(this, shown ? shown->path : starting_folder());
    if (dialog.exec() == QDialog::Accepted)
        open_local(clean_path(dialog.chosen(), starting_folder()));
}

// The tree below the selected row, or the place shown when no row is selected.
void main_window::save_listing()
{
    if (explorer_->metaObject()->indexOfSignal("listing_saved(QString,int)") < 0) {
        statusBar()->showMessage(tr("This explorer cannot save listings."), message_ms);
        return;
    }
    QSettings settings;
    const std::optional<listing_choice> choice = ask_listing_file(
        this, settings.value("listing_folder").toString(), settings.value("listing_hashes").toBool());
    if (!choice)
        return;
    settings.setValue("listing_folder", QFileInfo(choice->file).path());
    settings.setValue("listing_hashes", choice->hashes);
    const QTreeWidgetItem* current = rows() ? rows()->currentItem() : nullptr;
    const qv::listing_outcome outcome = explorer_->save_listing(
        choice->file, current && current->isSelected(), choice->hashes);
    if (outcome.status == 2)
        QMessageBox::warning(this, tr("Save listing"), outcome.text);
    else
        statusBar()->showMessage(outcome.text, message_ms);
}

void main_window::export_selection()
{
    if (!explorer_->export_selection())
        statusBar()->showMessage(tr("Nothing to export: select rows that can be exported."),
                                 message_ms);
}

// As the Menu key does: the context menu of the selected rows, at the current row.
void main_window::open_context_menu()
{
    QTreeWidget* view = rows();
    if (!view)
        return;
    const QTreeWidgetItem* current = view->currentItem();
    const QPoint at = current && !view->selectedItems().isEmpty()
        ? view->visualItemRect(current).center()
        : QPoint(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
}

void main_window::ask_position()
{
    position_dialog dialog(last_position_, explorer_->storage_spaces(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    last_position_ = dialog.value();
    select(last_position_);
}

QTreeView* main_window::tree() const
{
    return centralWidget()->findChild<QTreeView*>();
}

QTreeWidget* main_window::rows() const
{
    return centralWidget()->findChild<QTreeWidget*>();
}

void main_window::restore_settings()
{
    QSettings settings;
    if (!restoreGeometry(settings.value("geometry").toByteArray()))
        resize(960, 640);
    // The first time, the tree gets most of the height and the log a strip below it.
    if (!restoreState(settings.value("state").toByteArray())) {
        resizeDocks({log_}, {140}, Qt::Vertical);
        resizeDocks({details_}, {360}, Qt::Horizontal);
    }
}
