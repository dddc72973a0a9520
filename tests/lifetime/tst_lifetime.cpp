// A widget never outlives, nor is outlived by, its own background work.
#include "../engine/common/fixture_probe.h"
#include "../engine/common/plugin_folder.h"
#include "../recording_sink.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/widget_impl.h"
#include "threading/bkg_thrd.h"
#include "threading/ui_post.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

namespace {

// Deletes the window as soon as a modal dialog (a question, not the progress dialog) is up; a
// dialog still up once the window has gone is closed here, so that the test goes on, and counted
// as left open.
class delete_window_at_dialog {
public:
    explicit delete_window_at_dialog(std::unique_ptr<QWidget>& window) : window_(window)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { check(); });
        poll_.start(10);
    }
    void stop() { poll_.stop(); }

    bool dialog_seen = false;
    bool dialog_left_open = false;

private:
    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // The progress dialog of an operation is no question: a slow machine may show it first.
        if (!modal || modal->inherits("progr"))
            return;
        if (window_) {
            dialog_seen = true;
            window_.reset();
        } else {
            dialog_left_open = true;
            modal->close();
        }
    }

    std::unique_ptr<QWidget>& window_;
    QTimer poll_;
};

// vol/ holds a.txt at 1000..1099 of space 0, which its plug-in cannot place; far.bin, whose
// plug-in places offsets in it at deeper/inner.bin/x; gap.bin, whose plug-in places them in
// unallocated space; and slow.bin, whose content takes about 2 s to read. "ask", "ask_password"
// and "deeper" ask the user before they list their children; "slow" lists one child (every
// read counts as slow in these tests), and "broken" fails to list its children.
const char* const tree_description = R"(
contract 2
item disk
  folder
  item vol
    folder
    flags 4
    pattern vol/
    item a.txt
      flags 4
      pattern a.txt
      extent 0 0 1000 100
    item far.bin
      flags 4
      pattern far.bin
      extent 0 0 5000 100
      locate 1 deeper/inner.bin/x
    item gap.bin
      flags 4
      pattern gap.bin
      extent 0 0 6000 100
      locate 3 ""
    item slow.bin
      flags 5
      pattern slow.bin
      generated_block data 655360 delay_ms 50
  item deeper
    folder
    flags 4
    pattern deeper/
    on children ask_ok_cancel "Go on?"
    item inner.bin
      flags 4
      pattern inner.bin/
  item ask
    folder
    flags 4
    pattern ask/
    on children ask_ok_cancel "Go on?"
    item behind
  item ask_password
    folder
    flags 4
    pattern askpw/
    on children ask_password Caption Label
    item behind
  item slow
    folder
    flags 4
    item a
  item broken
    folder
    flags 4
    on children throw "broke"
)";

constexpr int timeout_ms = 60000;

bool spin_until(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

// The first top-level row, or null when the plug-in gave none.
lvi* top_row(widget_impl& explorer)
{
    return static_cast<lvi*>(explorer.view()->topLevelItem(0));
}

lvi* child_named(lvi* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return static_cast<lvi*>(parent->child(i));
    }
    return nullptr;
}

} // namespace

class tst_lifetime : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void window_deleted_while_an_operation_runs();
    void window_deleted_while_an_operation_waits_for_an_answer_data();
    void window_deleted_while_an_operation_waits_for_an_answer();
    void widget_ends_its_operations_while_another_keeps_the_worker();
    void host_calls_wait_for_the_operation_data();
    void host_calls_wait_for_the_operation();
    void translators_go_with_their_widgets();
    void window_deleted_while_a_read_asks_on_the_ui_thread_data();
    void window_deleted_while_a_read_asks_on_the_ui_thread();
    void host_slot_acts_on_a_status_message_data();
    void host_slot_acts_on_a_status_message();
    void window_deleted_while_a_jump_or_locate_asks_on_its_way_data();
    void window_deleted_while_a_jump_or_locate_asks_on_its_way();
    void host_calls_end_the_preview_data();
    void host_calls_end_the_preview();

private:
    widget_impl* make_explorer(std::unique_ptr<QWidget>& window);

    recording_sink sink_;
    std::unique_ptr<plugin_folder> plugins_;
};

void tst_lifetime::init()
{
    plugins_ = std::make_unique<plugin_folder>();
    plugins_->add(QStringLiteral("tree.so"), QString::fromLatin1(tree_description));
    sink_.calls.clear();
}

void tst_lifetime::cleanup()
{
    QCOMPARE(bkg_thrd::instance().user_count(), 0);
    QVERIFY(!bkg_thrd::instance().thread_running());
    plugins_.reset();
}

widget_impl* tst_lifetime::make_explorer(std::unique_ptr<QWidget>& window)
{
    window = std::make_unique<QWidget>();
    return static_cast<widget_impl*>(create_widget(window.get(), false, &sink_));
}

// Deleting the window cancels the running operation and waits for it before the rows go; what
// the operation posts to the widget afterwards, and its end notice, are dropped.
void tst_lifetime::window_deleted_while_an_operation_runs()
{
    std::unique_ptr<QWidget> window;
    widget_impl* explorer = make_explorer(window);
    QVERIFY(explorer);
    lvi* row = top_row(*explorer);
    QVERIFY(row);
    std::atomic<bool> started{false}, saw_cancel{false};
    explorer->launch([&, explorer, row](cancel_token& token) {
        started = true;
        saw_cancel = spin_until([&token] { return token.is_cancelled(); });
        ui_post_for(explorer, [row] { row->setOpen(true); });
    });
    QVERIFY(spin_until([&] { return started.load(); }));

    window.reset();
    QVERIFY(saw_cancel);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!bkg_thrd::instance().thread_running());
}

void tst_lifetime::window_deleted_while_an_operation_waits_for_an_answer_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("question_shown");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK/Cancel not yet shown") << "ask" << false << "ask_ok_cancel 0";
    QTest::newRow("OK/Cancel on the screen") << "ask" << true << "ask_ok_cancel 0";
    // The prompt has no parent: it does not go with the window by itself.
    QTest::newRow("password prompt on the screen") << "ask_password" << true << "ask_password 0 ";
}

// The operation waits for the user's answer to a plug-in's question when the host deletes its
// window: the wait ends with the default answer (Cancel), the operation ends, and the question
// either never shows or closes with the window.
void tst_lifetime::window_deleted_while_an_operation_waits_for_an_answer()
{
    QFETCH(QString, row);
    QFETCH(bool, question_shown);
    QFETCH(QString, answer);
    std::unique_ptr<QWidget> window;
    widget_impl* explorer = make_explorer(window);
    QVERIFY(explorer);
    QVERIFY(top_row(*explorer));
    top_row(*explorer)->setOpen(true);
    lvi* ask = child_named(top_row(*explorer), row);
    QVERIFY(ask);
    qv::item* item = &ask->item();
    std::atomic<bool> ended{false};
    explorer->launch([&, item](cancel_token&) {
        qv::destroyable_ptr<qv::enumerator<qv::item>> children(item->children());
        ended = true;
    });
    QVERIFY(spin_until([] { return bkg_thrd::instance().innermost_waits(); }));

    std::optional<delete_window_at_dialog> deleter;
    if (question_shown) {
        deleter.emplace(window);
        QTRY_VERIFY_WITH_TIMEOUT(!window && ended, timeout_ms);
    } else {
        window.reset();
        // The question is still queued: it must not show now.
        QCoreApplication::sendPostedEvents();
    }
    QVERIFY(ended);
    QCOMPARE(deleter && deleter->dialog_seen, question_shown);
    QVERIFY(!deleter || !deleter->dialog_left_open);
    QVERIFY(!QApplication::activeModalWidget());
    const QRegularExpression answers("^ask_(ok_cancel|password) ");
    QCOMPARE(plugins_->probe(QStringLiteral("tree.so")).log().filter(answers), QStringList{answer});
}

// A second widget keeps the worker running: the first one still ends its own operation before
// its rows go, and the second one's operations run as before.
void tst_lifetime::widget_ends_its_operations_while_another_keeps_the_worker()
{
    std::unique_ptr<QWidget> first_window, second_window;
    widget_impl* first = make_explorer(first_window);
    widget_impl* second = make_explorer(second_window);
    QVERIFY(first && second);
    lvi* row = top_row(*first);
    QVERIFY(row);
    std::atomic<bool> started{false}, saw_cancel{false};
    first->launch([&, first, row](cancel_token& token) {
        started = true;
        saw_cancel = spin_until([&token] { return token.is_cancelled(); });
        ui_post_for(first, [row] { row->setOpen(true); });
    });
    QVERIFY(spin_until([&] { return started.load(); }));
    first_window.reset();
    QVERIFY(saw_cancel);
    QCOMPARE(bkg_thrd::instance().user_count(), 1);

    std::atomic<bool> ran{false};
    second->launch([&](cancel_token&) { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(!second->progress_dialog()->isVisible(), timeout_ms);
    QVERIFY(ran);
    second_window.reset();
}

void tst_lifetime::host_calls_wait_for_the_operation_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("jump_to_path") << "jump_to_path";
    QTest::newRow("select_at") << "select_at";
    QTest::newRow("reset") << "reset";
}

// From a launch until its end notice has arrived, the host's calls leave the rows alone and say
// why; afterwards they work again.
void tst_lifetime::host_calls_wait_for_the_operation()
{
    QFETCH(QString, call);
    std::unique_ptr<QWidget> window;
    widget_impl* explorer = make_explorer(window);
    QVERIFY(explorer);
    QVERIFY(explorer->jump_to_path("vol/a.txt", false));
    explorer->view()->clearSelection();
    lvi* top = top_row(*explorer);
    QVERIFY(top);
    const auto invoke = [&] {
        if (call == QLatin1String("jump_to_path"))
            return explorer->jump_to_path("vol/a.txt", false);
        if (call == QLatin1String("select_at"))
            return explorer->select_at(0, 1050);
        explorer->reset();
        return top->children_unread();
    };
    // The operation runs until the test lets it go on, or until it is cancelled.
    std::atomic<bool> go_on{false};
    explorer->launch([&go_on](cancel_token& token) {
        spin_until([&] { return go_on || token.is_cancelled(); });
    });
    sink_.calls.clear();

    QVERIFY(!invoke());
    QVERIFY(!top->children_unread());
    QVERIFY(explorer->view()->selectedItems().isEmpty());
    QCOMPARE(sink_.calls, QStringList{"widget_impl::" + call
                                      + ": refused while an operation of the explorer runs\n"});
    // A refused jump is no path that is not there.
    if (call == QLatin1String("jump_to_path"))
        QCOMPARE(explorer->last_jump().status, 3);

    go_on = true;
    QTRY_VERIFY_WITH_TIMEOUT(!explorer->progress_dialog()->isVisible(), timeout_ms);
    QVERIFY(invoke());
}

// In a translated locale each widget installs a translator of its own (every browse dialog makes a
// widget); it goes with its widget instead of staying with the application.
void tst_lifetime::translators_go_with_their_widgets()
{
    const QLocale locale_before;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const auto translators = [] {
        return qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).size();
    };
    const qsizetype before = translators();
    QString size_title;
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<QWidget> first_window, second_window;
        widget_impl* first = make_explorer(first_window);
        widget_impl* second = make_explorer(second_window);
        if (!first || !second)
            break;
        size_title = first->view()->headerItem()->text(1);
    }
    const qsizetype after = translators();
    QLocale::setDefault(locale_before);

    QCOMPARE(size_title, QString("Größe"));
    QCOMPARE(after, before);
}

void tst_lifetime::window_deleted_while_a_read_asks_on_the_ui_thread_data()
{
    QTest::addColumn<QString>("row");
    // "open": setOpen; "key": the user presses Right on the row; else a jump to this path.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK/Cancel, row opened") << "ask" << "open" << "ask_ok_cancel 0";
    QTest::newRow("password, row opened") << "ask_password" << "open" << "ask_password 0 ";
    QTest::newRow("OK/Cancel, key") << "ask" << "key" << "ask_ok_cancel 0";
    QTest::newRow("password, key") << "ask_password" << "key" << "ask_password 0 ";
    QTest::newRow("OK/Cancel, jump") << "ask" << "ask/behind" << "ask_ok_cancel 0";
    QTest::newRow("password, jump") << "ask_password" << "askpw/behind" << "ask_password 0 ";
}

// A row's children are read on the UI thread, and its plug-in asks the user meanwhile; the host
// deletes its window while the question is up. The question closes as if cancelled, the read
// ends in rows and items that are still there, and they go with the widget afterwards.
void tst_lifetime::window_deleted_while_a_read_asks_on_the_ui_thread()
{
    QFETCH(QString, row);
    QFETCH(QString, how);
    QFETCH(QString, answer);
    std::unique_ptr<QWidget> window;
    widget_impl* explorer = make_explorer(window);
    QVERIFY(explorer);
    QVERIFY(top_row(*explorer));
    top_row(*explorer)->setOpen(true);
    lvi* asking = child_named(top_row(*explorer), row);
    QVERIFY(asking);

    delete_window_at_dialog deleter(window);
    if (how == QLatin1String("open")) {
        asking->setOpen(true);
    } else if (how == QLatin1String("key")) {
        explorer->view()->setCurrentItem(asking);
        QTest::keyClick(explorer->view(), Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(!window, timeout_ms);
    } else {
        QVERIFY(!explorer->jump_to_path(qPrintable(how), false));
    }
    deleter.stop();

    QVERIFY(deleter.dialog_seen);
    QVERIFY(!deleter.dialog_left_open);
    const QRegularExpression answers("^ask_(ok_cancel|password) ");
    QCOMPARE(plugins_->probe(QStringLiteral("tree.so")).log().filter(answers), QStringList{answer});
    // The widget goes once the read has returned to the event loop; with it its worker handle.
    QTRY_COMPARE_WITH_TIMEOUT(bkg_thrd::instance().user_count(), 0, timeout_ms);
}

void tst_lifetime::host_slot_acts_on_a_status_message_data()
{
    QTest::addColumn<QString>("row"); // the row opened, or "select_at" for a locate in gap.bin
    QTest::addColumn<QString>("message"); // a pattern
    QTest::newRow("a read that took long") << "slow" << "^Read 1 item of “slow” in ";
    QTest::newRow("a read that failed") << "broken" << "^broken cannot be read: .*broke";
    QTest::newRow("select_at in unallocated space")
        << "select_at" << "^Offset 6050 lies in unallocated space\\.$";
}

// The host's slot resets the tree when it hears a status message; the message comes after the
// read or the call that it tells of has returned, so the reset deletes no row still in use.
void tst_lifetime::host_slot_acts_on_a_status_message()
{
    QFETCH(QString, row);
    QFETCH(QString, message);
    std::unique_ptr<QWidget> window;
    widget_impl* explorer = make_explorer(window);
    QVERIFY(explorer);
    explorer->view()->set_slow_read_ms(0);
    QVERIFY(top_row(*explorer));
    top_row(*explorer)->setOpen(true);
    const bool locates = row == QLatin1String("select_at");
    QVERIFY(!locates || explorer->jump_to_path("vol/gap.bin", false));
    // What that jump's reads told is heard before the slot is there.
    QCoreApplication::sendPostedEvents();
    lvi* opened = locates ? nullptr : child_named(top_row(*explorer), row);
    QVERIFY(locates || opened);
    bool read_returned = false, heard_during_the_read = false;
    QStringList heard;
    connect(explorer, &widget_impl::status_message, explorer, [&](const QString& text) {
        heard << text;
        heard_during_the_read = !read_returned;
        explorer->reset();
    });

    if (locates)
        QVERIFY(!explorer->select_at(0, 6050));
    else
        explorer->view()->expandItem(opened);
    read_returned = true;
    QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 1, timeout_ms);
    QVERIFY(!heard_during_the_read);
    QVERIFY2(QRegularExpression(message).match(heard.first()).hasMatch(), qPrintable(heard.first()));
    QVERIFY(top_row(*explorer) && top_row(*explorer)->children_unread());
}

void tst_lifetime::window_deleted_while_a_jump_or_locate_asks_on_its_way_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("jump_to_path") << "jump_to_path";
    QTest::newRow("select_at") << "select_at";
}

// A jump (or the walk to what select_at located) reads "deeper" on the UI thread, whose plug-in
// asks the user; the host deletes its window meanwhile. The call ends as cancelled there: the
// file on its way (inner.bin) is never entered, and nothing of the widget is used afterwards.
void tst_lifetime::window_deleted_while_a_jump_or_locate_asks_on_its_way()
{
    QFETCH(QString, call);
    std::unique_ptr<QWidget> window;
    widget_impl* explorer = make_explorer(window);
    QVERIFY(explorer);
    QVERIFY(explorer->jump_to_path("vol/far.bin", false));
    plugins_->probe(QStringLiteral("tree.so")).reset();

    delete_window_at_dialog deleter(window);
    const bool found = call == QLatin1String("jump_to_path")
        ? explorer->jump_to_path("deeper/inner.bin/x", false)
        : explorer->select_at(0, 5050);
    deleter.stop();

    QVERIFY(!found);
    QVERIFY(deleter.dialog_seen);
    QVERIFY(!deleter.dialog_left_open);
    const QStringList log = plugins_->probe(QStringLiteral("tree.so")).log();
    QVERIFY2(log.contains("ask_ok_cancel 0"), qPrintable(log.join(", ")));
    QVERIFY2(!log.contains("open") && !log.contains("children inner.bin"),
             qPrintable(log.join(", ")));
    QTRY_COMPARE_WITH_TIMEOUT(bkg_thrd::instance().user_count(), 0, timeout_ms);
}

void tst_lifetime::host_calls_end_the_preview_data()
{
    QTest::addColumn<QString>("call");
    for (const char* call : {"export_selection", "export_to", "drag", "context menu",
                             "double-click", "select_at", "jump_to_path", "reset",
                             "selected_details", "storage_spaces", "current_path"})
        QTest::newRow(call) << call;
}

// A preview of slow.bin reads in the background when the host (or the user, for the drag) makes
// a call that uses the plug-in: the preview has ended before the call goes on, so no two threads
// are in the plug-in at once, and the preview's bytes never arrive.
void tst_lifetime::host_calls_end_the_preview()
{
    QFETCH(QString, call);
    std::unique_ptr<QWidget> window;
    widget_impl* explorer = make_explorer(window);
    QVERIFY(explorer);
    QVERIFY(explorer->jump_to_path("vol/slow.bin", false));
    QTemporaryDir destination;
    QVERIFY(destination.isValid());
    fixture_probe probe = plugins_->probe(QStringLiteral("tree.so"));
    probe.reset();
    QSignalSpy delivered(explorer, &widget_impl::preview_ready);
    QVERIFY(explorer->start_preview(655360));
    QVERIFY(spin_until([&] { return !probe.log().filter(QRegularExpression("^read ")).isEmpty(); }));
    // Whatever the call shows is dismissed at once: only its way into the plug-in counts here.
    QTimer dismiss;
    connect(&dismiss, &QTimer::timeout, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    dismiss.start(10);

    if (call == QLatin1String("export_selection")) {
        QVERIFY(explorer->export_selection());
    } else if (call == QLatin1String("export_to")) {
        QVERIFY(explorer->export_to(destination.path(), false));
    } else if (call == QLatin1String("drag")) {
        // Pressed on the row and moved past the drag distance: the view begins the drag.
        window->resize(400, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget* viewport = explorer->view()->viewport();
        const QPoint from = explorer->view()->visualItemRect(explorer->view()->currentItem()).center();
        const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), button, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(5, 0), Qt::NoButton);
        send(QEvent::MouseMove, from + QPoint(60, 0), Qt::NoButton);
    } else if (call == QLatin1String("context menu")) {
        QTreeWidget& view = *explorer->view();
        emit view.customContextMenuRequested(view.visualItemRect(view.currentItem()).center());
    } else if (call == QLatin1String("double-click")) {
        emit explorer->view()->itemDoubleClicked(explorer->view()->currentItem(), 0);
    } else if (call == QLatin1String("select_at")) {
        QVERIFY(!explorer->select_at(0, 99999));
    } else if (call == QLatin1String("jump_to_path")) {
        QVERIFY(explorer->jump_to_path("vol/a.txt", false));
    } else if (call == QLatin1String("reset")) {
        explorer->reset();
    } else if (call == QLatin1String("selected_details")) {
        QCOMPARE(explorer->selected_details().size(), 1);
    } else if (call == QLatin1String("storage_spaces")) {
        QCOMPARE(explorer->storage_spaces().size(), 1);
    } else if (call == QLatin1String("current_path")) {
        QVERIFY(!explorer->current_path().isEmpty());
    }
    const long overlapping = probe.overlapping_calls();
    QCoreApplication::sendPostedEvents();
    const bool previewing = explorer->previewing();

    QCOMPARE(overlapping, 0L);
    QVERIFY(!previewing);
    QCOMPARE(delivered.size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!explorer->progress_dialog()->isVisible(), timeout_ms);
}

QTEST_MAIN(tst_lifetime)
#include "tst_lifetime.moc"
