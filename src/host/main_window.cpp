#include "main_window.h"

#include "log_pane.h"
#include "path_dialog.h"
#include "position_dialog.h"
#include "widget_loader.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

namespace {
// How long a status bar message stays.
constexpr int message_ms = 10000;
}

main_window::main_window(bool verbose) : log_(new log_pane(verbose, this))
{
    setWindowTitle("Quarvel");
    setCentralWidget(new QWidget(this));
    addDockWidget(Qt::BottomDockWidgetArea, log_);
    create_menus();
    statusBar();
    restore_settings();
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
    explorer_ = create(centralWidget(), /*multi_select=*/true, log_);
    if (!explorer_) {
        *error = tr("The explorer could not be created (create_widget failed).");
        return false;
    }
    return true;
}

QString main_window::log_text() const
{
    return log_->text();
}

bool main_window::jump(const QString& path, bool enter)
{
    const bool found = explorer_->jump_to_path(path.toUtf8().constData(), enter);
    statusBar()->showMessage(found ? tr("Went to %1").arg(path) : tr("Path not found: %1").arg(path),
                             message_ms);
    return found;
}

bool main_window::select(const position& where)
{
    const bool found = explorer_->select_at(where.space, where.offset);
    const QString place = tr("space %1, offset %2 (0x%3)")
                              .arg(where.space)
                              .arg(where.offset)
                              .arg(where.offset, 0, 16);
    statusBar()->showMessage(found ? tr("Selected the row at %1").arg(place)
                                   : tr("Nothing at %1").arg(place),
                             message_ms);
    return found;
}

void main_window::reset()
{
    explorer_->reset();
    statusBar()->showMessage(tr("Reset"), message_ms);
}

void main_window::closeEvent(QCloseEvent* event)
{
    QSettings settings;
    settings.setValue("geometry", saveGeometry());
    settings.setValue("state", saveState());
    QMainWindow::closeEvent(event);
}

void main_window::create_menus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, &QWidget::close);

    QMenu* go = menuBar()->addMenu(tr("&Go"));
    go->addAction(tr("&Go to path..."), QKeySequence(Qt::CTRL | Qt::Key_L), this,
                  &main_window::ask_path);
    go->addAction(tr("&Select at position..."), this, &main_window::ask_position);
    go->addAction(tr("&Reset"), QKeySequence(Qt::Key_F5), this, &main_window::reset);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(log_->toggleViewAction());
}

void main_window::ask_path()
{
    path_dialog dialog(last_path_, last_enter_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    last_path_ = dialog.path();
    last_enter_ = dialog.enter();
    jump(last_path_, last_enter_);
}

void main_window::ask_position()
{
    position_dialog dialog(last_position_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    last_position_ = dialog.value();
    select(last_position_);
}

void main_window::restore_settings()
{
    QSettings settings;
    if (!restoreGeometry(settings.value("geometry").toByteArray()))
        resize(960, 640);
    // The first time, the tree gets most of the height and the log a strip below it.
    if (!restoreState(settings.value("state").toByteArray()))
        resizeDocks({log_}, {140}, Qt::Vertical);
}
