#include "qv/widget/widget_impl.h"

#include "diagnostics/baselib.h"
#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/engine/engine_impl.h"
#include "qv/engine/plugin_rwbs.h"
#include "qv/widget/rows/extent_index.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/view/path_matcher.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/rows/row_deletion.h"
#include "qv/widget/dialogs/ui_loader.h"
#include "threading/modal_exec.h"

#include <boost/format.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <utility>

widget_impl::widget_impl(QWidget* parent, bool multi_select, qv::client_callbacks* sink)
    : sink_(sink), callbacks_(sink, this, QThread::currentThread()),
      engine_(create_engine(&callbacks_)), roots_(engine_->roots()),
      extents_(std::make_shared<extent_index>()), worker_(this)
{
    set_stop_probe(&bkg_thrd_use::innermost_cancelled);
    QTranslator* translator = nullptr;
    if (InstallTranslator(QStringLiteral("qv_widget"), nullptr, &translator))
        translator_ = translator;
    try {
        build_view(parent, multi_select);
        add_root_rows();
        connect_view();
        progress_ = new progr(view_);
        load_ui(progress_, this, QStringLiteral("qv_progr.ui"));
        connect(progress_, &progr::progress_shown, this, &widget_impl::pass_on_progress);
        view_->setFocus();
    } catch (...) {
        tear_down_view();
        throw;
    }
}

// The rows and the dialogs go before the worker handle; the items before the engine.
widget_impl::~widget_impl()
{
    close_prompts();
    delete_rows(orphaned_rows_);
    root_view_.clear();
    dialogs_.clear();
    remove_translator();
}

void widget_impl::tear_down_view() noexcept
{
    if (view_) {
        view_->detach();
        delete view_;
        view_ = nullptr;
    }
    remove_translator();
}

void widget_impl::remove_translator() noexcept
{
    if (!translator_)
        return;
    QApplication::removeTranslator(translator_);
    delete translator_.data();
}

void widget_impl::build_view(QWidget* parent, bool multi_select)
{
    view_ = new list_view(parent);
    view_->attach(this);
    view_->setSelectionMode(multi_select ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    view_->setRootIsDecorated(true);
    view_->setDragEnabled(true);
    view_->setDragDropMode(QAbstractItemView::DragOnly);
    if (parent) {
        if (!parent->layout()) {
            auto* layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        parent->layout()->addWidget(view_);
    }
    view_->setHeaderLabels({tr("Name"), tr("Size"), tr("Modified"), tr("Accessed"), tr("Changed"),
                            tr("Created"), tr("Mode"), tr("Owner"), tr("ID")});
    view_->headerItem()->setTextAlignment(size_column, Qt::AlignRight | Qt::AlignVCenter);
    for (int column = accessed_column; column < tree_column_count; ++column)
        view_->setColumnHidden(column, true);
}

void widget_impl::connect_view()
{
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    const bool connected =
        connect(view_, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) {
                    on_contextmenu(view_->itemAt(at), view_->viewport()->mapToGlobal(at));
                })
        && connect(view_, &QTreeWidget::itemDoubleClicked, this,
                   [this](QTreeWidgetItem* row) { on_dblclick(row); });
    if (!connected)
        throw std::exception();
}

// A root item that cannot be shown (a malformed time, say) costs its own row only.
void widget_impl::add_root_rows()
{
    while (qv::item* next = roots_->next()) {
        owned_item item(next);
        try {
            auto* row = new lvi(std::move(item), extents_.get(), sink_);
            view_->addTopLevelItem(row);
            row->want_columns(rows_want_);
        } catch (const std::exception& e) {
            QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        }
    }
    view_->sortItems(name_column, Qt::AscendingOrder);
    view_->fit_columns();
}

bool widget_impl::admitted(const char* call)
{
    if (!worker_.busy() && !asking_on_ui_thread()) {
        end_preview();
        return true;
    }
    // The operation's results are still to arrive in these rows.
    if (sink_ && call) {
        try {
            sink_->trace((std::string("widget_impl::") + call
                          + ": refused while an operation of the explorer runs\n")
                             .c_str());
        } catch (const std::exception&) {
            // The refusal stands without its trace.
        }
    }
    return false;
}

void widget_impl::end_operations()
{
    end_preview();
    worker_.end_operations();
}

bool widget_impl::jump_to_path(const char* path, bool enter)
{
    last_jump_ = {1, QString()};
    if (!path)
        return false;
    if (!admitted("jump_to_path")) {
        last_jump_ = {3, tr("another operation of the explorer is still running")};
        return false;
    }
    scoped_sink sink(sink_);
    const QPointer<widget_impl> alive(this);
    try {
        if (sink_)
            sink_->trace((boost::format("widget_impl::jump_to_path: %s\n") % path).str().c_str());
        unattended_password_.begin_round();
        const bool found = jump(QString::fromUtf8(path), enter);
        last_jump_.status = found ? 0 : 1;
        return found;
    } catch (const cancelled&) {
        // An enter on the way was cancelled, or the explorer went during it.
        if (alive && view_) {
            view_->refit_columns();
            jump_ended_without(2, tr("the opening was cancelled"), path);
        }
        return false;
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        if (alive)
            jump_ended_without(3, tr("a file or folder on the way could not be read"), path);
        return false;
    }
}

// The reason goes to the log in the user's words too, the technical trace being only in the
// verbose log.
void widget_impl::jump_ended_without(int status, const QString& reason, const char* path)
{
    last_jump_ = {status, reason};
    trace(tr("%1: %2.").arg(QString::fromUtf8(path), reason).toUtf8().append('\n').constData());
}

qv::jump_outcome widget_impl::last_jump()
{
    return last_jump_;
}

bool widget_impl::jump(const QString& path, bool enter)
{
    const list_view::fitting_hold held(*view_);
    root_view_.restore_root(*view_);
    const auto open = [this](lvi& row) { open_on_jump(row); };
    lvi* target = nullptr;
    for (int i = 0; i < view_->topLevelItemCount() && !target; ++i) {
        auto& top = static_cast<lvi&>(*view_->topLevelItem(i));
        top.clear_children();
        top.item().refresh();
        stop_if_view_gone();
        if (top.is_expandable()) {
            top.setOpen(true);
            stop_if_view_gone();
            target = match_path(top, path, open);
            // The patterns that the match read came from the plug-in on this thread too.
            stop_if_view_gone();
        }
    }
    if (!target) {
        if (enter)
            root_view_.stash_top_level(*view_);
        view_->refit_columns();
        return false;
    }
    view_->clearSelection();
    target->setSelected(true);
    view_->setCurrentItem(target, 0, QItemSelectionModel::NoUpdate);
    if (!enter) {
        view_->scrollToItem(target);
        view_->refit_columns();
        return true;
    }
    open_on_jump(*target);
    tell_if_not_opened(*target);
    // A lone folder inside is opened too; a lone file (a plain file's own content, say) has
    // nothing to open, and asking it would only write a failure to the log.
    if (target->childCount() == 1) {
        auto* only = static_cast<lvi*>(target->child(0));
        if (only->is_expandable())
            only->setOpen(true);
        stop_if_view_gone();
    }
    root_view_.show_as_root(*view_, *target);
    view_->refit_columns();
    return true;
}

// The jump waits in the loop that done() ends, as a double-click's enter waits behind the
// progress dialog; the host's call returns only then, with the jump's answer.
void widget_impl::open_on_jump(lvi& row)
{
    stop_if_view_gone();
    if (!row.is_expandable() && row.children_unread()) {
        launch([this, at = &row](cancel_token& cancel) { enter_on_way(at, cancel); });
        wait_for_operation();
        if (row.children_unread())
            throw cancelled();
    }
    row.setOpen(true);
    stop_if_view_gone();
}

void widget_impl::stop_if_view_gone() const
{
    if (!view_)
        throw cancelled();
}

void widget_impl::wait_for_operation()
{
    const QPointer<widget_impl> alive(this);
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    host_wait_ = &loop;
    loop.exec();
    if (!alive)
        throw cancelled();
    host_wait_ = nullptr;
    // The dialog closes now, before the host's call goes on: a close request still on its way
    // would close the next operation's. A null target would deliver every posted event.
    if (progress_)
        QCoreApplication::sendPostedEvents(progress_, QEvent::User);
}

void widget_impl::reset()
{
    if (!admitted("reset"))
        return;
    scoped_sink sink(sink_);
    const list_view::fitting_hold held(*view_);
    try {
        root_view_.restore_root(*view_);
        for (int i = 0; i < view_->topLevelItemCount(); ++i) {
            auto& top = static_cast<lvi&>(*view_->topLevelItem(i));
            top.clear_children();
            top.item().refresh();
        }
    } catch (const std::exception&) {
        // Rows already handled stay handled; the host gets no failure for a reset.
    }
    view_->reset_columns();
}

qv::item* widget_impl::selected_item() const
{
    const QList<QTreeWidgetItem*> selected = view_->selectedItems();
    return selected.isEmpty() ? nullptr : &static_cast<lvi*>(selected.first())->item();
}

bool widget_impl::ask_ok_cancel(const QString& text)
{
    if (unattended()) {
        note_unattended(text, tr("OK"));
        return true;
    }
    if (!view_)
        return false;
    auto* box = new QMessageBox(QMessageBox::Warning, QObject::tr("Quarvel"), text,
                                QMessageBox::Ok | QMessageBox::Cancel, view_);
    box->setDefaultButton(QMessageBox::Ok);
    return exec_and_delete(box) == QMessageBox::Ok;
}

void widget_impl::on_cancel()
{
    worker_.cancel();
}

void widget_impl::done()
{
    if (!progress_)
        return;
    progress_->post_close_request();
    mark_found_damage();
    if (host_wait_)
        host_wait_->quit();
    if (!entered_path_.isEmpty())
        tell_host(&widget_impl::place_entered, std::exchange(entered_path_, QString()));
    announce_host_export_end();
    // Opened after the dialog has gone: the application may take a while to start.
    if (!opening_file_.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, file = std::exchange(opening_file_, QString())] { open_exported(file); },
            Qt::QueuedConnection);
}

// A read of the operation (an export, a search through the data) may have found damage that the
// listing did not: a checksum that fails only once the data is read. Such a read failed; after
// operations without a failed read the rows are not walked.
void widget_impl::mark_found_damage()
{
    const unsigned long long failures = failed_block_reads();
    if (!view_ || failures == failed_reads_seen_)
        return;
    failed_reads_seen_ = failures;
    for (QTreeWidgetItemIterator it(view_); *it; ++it)
        static_cast<lvi*>(*it)->update_damage();
}

void widget_impl::tell_host(void (widget_impl::*signal)(const QString&), const QString& text)
{
    QMetaObject::invokeMethod(
        this, [this, signal, text] { emit(this->*signal)(text); }, Qt::QueuedConnection);
}

widget_impl::list_view::list_view(QWidget* parent) : QTreeWidget(parent)
{
    // Six pixels of horizontal margin in every cell.
    setStyleSheet(QStringLiteral("QTreeView::item { padding-left: 6px; padding-right: 6px; }"));
    setUniformRowHeights(true);
    // A long name loses its middle: its start holds the ordinal and the stem, its end the
    // extension and the number or version that tells similar names apart.
    setTextElideMode(Qt::ElideMiddle);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(name_column, Qt::AscendingOrder);
    // Sorting stays switched off in the view so that adding rows never re-sorts the whole tree;
    // a click on a header sorts once, and each filled row sorts its new children.
    connect(header(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                if (owner_)
                    owner_->sorting_by(column);
                sortItems(column, order);
            });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* row) { row_expanded(static_cast<lvi&>(*row)); });
    // The row keeps its open state for the times it is out of the list; the names it showed
    // may have been the widest.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* row) {
        static_cast<lvi*>(row)->setOpen(false);
        if (!fitting_held_)
            refit_columns();
    });
}

void widget_impl::list_view::row_expanded(lvi& row)
{
    if (owner_)
        owner_->root_view_.row_opened(*this, row);
    // Opened by the user, the row is read once Qt has done with the event, before the list is
    // painted: a plug-in that asks the user during the read runs an event loop, in which the host
    // may delete its window, and Qt's frames of the event go on in the list after the signal.
    if (in_user_input_ && row.children_unread()) {
        const QPersistentModelIndex opened(indexFromItem(&row));
        QMetaObject::invokeMethod(
            this,
            [this, opened] {
                auto* still = static_cast<lvi*>(itemFromIndex(opened));
                if (still && still->isExpanded())
                    read_opened_row(*still);
            },
            Qt::QueuedConnection);
        return;
    }
    read_opened_row(row);
}

void widget_impl::list_view::read_opened_row(lvi& row)
{
    if (owner_)
        owner_->end_preview();
    const bool reads = row.children_unread();
    QElapsedTimer timer;
    timer.start();
    // The host may delete its window while a plug-in asks the user during the read.
    const QPointer<list_view> alive(this);
    row.setOpen(true);
    if (!alive)
        return;
    if (reads)
        report_read(row, timer.elapsed());
    if (!fitting_held_)
        fit_columns();
}

// The children are read on the UI thread, which freezes the window meanwhile: after a wait the
// user noticed, the host can say what it was.
void widget_impl::list_view::report_read(const lvi& row, qint64 ms)
{
    // A read that found nothing has nothing to tell; a failed one is reported by the row.
    if (!owner_ || ms < slow_read_ms_ || row.childCount() == 0)
        return;
    const QLocale locale;
    const QString name = QString::fromUtf8(row.item().name());
    const QString seconds = locale.toString(ms / 1000.0, 'f', 1);
    const int count = row.childCount();
    owner_->tell_host(
        &widget_impl::status_message,
        widget_impl::tr("Read %Ln item(s) of “%1” in %2 s", nullptr, count).arg(name, seconds));
}

void widget_impl::list_view::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    columns_.recap();
}

void widget_impl::list_view::select_row(lvi& row)
{
    // The selection model does not know the view's selection mode: a single-selection list
    // must drop the previous row itself, also one that the root view has set aside.
    const bool single = selectionMode() == SingleSelection;
    if (single && owner_)
        owner_->root_view_.forget_kept_selection();
    if (row.treeWidget() == this) {
        const auto command = single ? QItemSelectionModel::ClearAndSelect
                                    : QItemSelectionModel::Select;
        selectionModel()->select(indexFromItem(&row), command | QItemSelectionModel::Rows);
        return;
    }
    // A row set aside by the root view is not in the list, where Qt ignores a selection; the
    // root view gives it back when the row returns.
    if (single)
        clearSelection();
    if (owner_)
        owner_->root_view_.keep_selection(row);
}

void widget_impl::list_view::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && owner_ && currentItem()) {
        if (event->modifiers() & Qt::ControlModifier)
            owner_->open_current();
        else
            owner_->on_dblclick(currentItem());
        return;
    }
    if (event->matches(QKeySequence::Copy) && owner_) {
        owner_->copy_paths();
        return;
    }
    const QScopedValueRollback<bool> input(in_user_input_, true);
    QTreeWidget::keyPressEvent(event);
}

void widget_impl::list_view::mousePressEvent(QMouseEvent* event)
{
    const QScopedValueRollback<bool> input(in_user_input_, true);
    QTreeWidget::mousePressEvent(event);
}

void widget_impl::list_view::startDrag(Qt::DropActions /*supported*/)
{
    if (owner_)
        owner_->drag_out();
}

void widget_impl::list_view::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QScopedValueRollback<bool> input(in_user_input_, true);
    QTreeWidget::mouseDoubleClickEvent(event);
}

widget_impl::list_view::~list_view()
{
    // The widget's operations hold its rows: they end before the rows go.
    if (owner_) {
        owner_->end_operations();
        if (owner_->asking_on_ui_thread()) {
            owner_->outlive_view(invisibleRootItem()->takeChildren());
            return;
        }
        // The index goes with the rows: emptied at once, it spares every row a search for its
        // ranges, which for 500,000 rows took longer than freeing them.
        *owner_->extents_ = extent_index();
    }
    // In one step, without taking the rows out of the list first, which would visit every row.
    clear();
    delete owner_;
}
