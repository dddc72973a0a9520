#include "main_window.h"

#include "details_pane.h"
#include "log_pane.h"
#include "path_cleaning.h"
#include "path_dialog.h"
#include "position_dialog.h"
#include "row_path.h"
#include "tree_columns.h"
#include "widget_loader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSettings>
#include <QStatusBar>
#include <QTreeWidget>

#include <qv/widget.h>

namespace {
// How long a status bar message about an outcome stays; the place shown stays for good.
constexpr int message_ms = 10000;
} // namespace

main_window::main_window(bool verbose)
    : log_(new log_pane(verbose, this)), details_(new details_pane(this)),
      place_label_(new QLabel(this))
{
    setCentralWidget(new QWidget(this));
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
    qv::widget* explorer = create(centralWidget(), /*multi_select=*/true, log_);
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
    auto* rows = centralWidget()->findChild<QTreeWidget*>();
    if (rows)
        connect(rows, &QTreeWidget::currentItemChanged, this,
                [this](const QTreeWidgetItem* row) { follow_row(row); });
    details_->attach(explorer, rows);
    // qv::widget has no meta-object of its own: the signal is known by its text, and an
    // explorer without it is followed through its current row alone.
    if (explorer->metaObject()->indexOfSignal("place_entered(QString)") >= 0)
        connect(explorer, SIGNAL(place_entered(QString)), this, SLOT(follow_entered(QString)));
    // The signal is the explorer object's own, outside the qv::widget interface: connected by
    // its name, and only where the explorer has it.
    if (explorer->metaObject()->indexOfSignal("status_message(QString)") >= 0)
        connect(explorer, SIGNAL(status_message(QString)), this,
                SLOT(show_explorer_message(QString)));
}

void main_window::show_explorer_message(const QString& text)
{
    statusBar()->showMessage(text, message_ms);
}

// The user moving through the normal tree moves the place shown with them, so that the title
// and Up follow what they look at; the contents of an entered place stay that place.
void main_window::follow_row(const QTreeWidgetItem* row)
{
    const std::optional<place> shown = history_.current();
    if (jumping_ || (shown && shown->enter))
        return;
    const QString path = row_path(row);
    if (path.isEmpty())
        return;
    history_.follow(place{path, false});
    update_place();
}

// Entering a row shows its contents as a jump there with enter does, and is a step in the history.
void main_window::follow_entered(const QString& path)
{
    statusBar()->clearMessage();
    history_.visit(place{path, true});
    update_place();
}

QString main_window::log_text() const
{
    return log_->text();
}

bool main_window::jump(const QString& path, bool enter)
{
    const place where{path, enter};
    const bool found = show_place(where);
    if (found)
        history_.visit(where);
    update_place();
    return found;
}

bool main_window::open_local(const QString& path)
{
    return jump(path, !QFileInfo(path).isDir());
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
    } else {
        history_.leave();
        statusBar()->showMessage(tr("Path not found: %1").arg(where.path), message_ms);
    }
    return found;
}

// The jump reads each folder on its way on this thread, which can take a while for a large one:
// the cursor and the status bar say that it runs, the message painted before the work starts.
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
    if (const std::optional<QString> parent = parent_path(shown->path))
        jump(*parent, shown->enter);
}

void main_window::go_back()
{
    if (const std::optional<place> where = history_.back())
        show_place(*where);
    update_place();
}

void main_window::go_forward()
{
    if (const std::optional<place> where = history_.forward())
        show_place(*where);
    update_place();
}

bool main_window::select(const position& where)
{
    const bool found = explorer_->select_at(where.space, where.offset);
    const QString place = tr("space %1, offset %2 (0x%3)")
                              .arg(where.space)
                              .arg(where.offset)
                              .arg(where.offset, 0, 16);
    // The explorer answers only yes or no; what it can find is what its rows have read.
    statusBar()->showMessage(
        found ? tr("Selected the row at %1").arg(place)
              : tr("Nothing found at %1 in the rows read so far. Open or enter what holds the "
                   "data, or check the space number.")
                    .arg(place),
        message_ms);
    return found;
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
    history_.leave();
    update_place();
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
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);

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
    view->addAction(log_->toggleViewAction());
    QAction* details = details_->toggleViewAction();
    details->setText(tr("&Details"));
    details->setShortcut(QKeySequence(Qt::Key_F3));
    view->addAction(details);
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
    jump(clean_path(last_path_, base), last_enter_);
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
