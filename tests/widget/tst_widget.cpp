// The explorer made through create_widget, as a host makes it: the tree, its life and its end.
#include "../support/explorer_fixture.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/widget_impl.h"
#include "threading/bkg_thrd.h"
#include "tree_text.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QDeadlineTimer>
#include <QtTest>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

QString app_path(const QString& relative)
{
    return QCoreApplication::applicationDirPath() + "/" + relative;
}

// A disk whose items take part in paths: vol1/docs/a.txt (at 1000..1099 of space 0), vol1/b.txt
// (space 0, 5000..5009) and a folder "one/" that holds only "single".
const char* const disk_description = R"(
item disk
  folder
  item vol1
    folder
    pattern vol1/
    item docs
      folder
      pattern docs/
      item a.txt
        pattern a.txt
        size 100
        extent 0 0 1000 100
    item b.txt
      pattern b.txt
      extent 0 0 5000 10
  item one
    folder
    pattern one/
    item single
      folder
      pattern single
      item leaf
)";

// The titles of the columns shown.
QStringList header_titles(const QTreeWidget& view)
{
    QStringList titles;
    for (int i = 0; i < view.columnCount(); ++i) {
        if (!view.isColumnHidden(i))
            titles << view.headerItem()->text(i);
    }
    return titles;
}

} // namespace

class tst_widget : public explorer_fixture {
    Q_OBJECT

private slots:
    void init();
    void without_plugins_the_tree_is_empty();
    void selection_mode_data();
    void selection_mode();
    void missing_progress_form_gives_no_widget();
    void null_sink_drops_traces();
    void column_titles_follow_the_translation();
    void progress_dialog_closes_only_on_request();
    void teardown_order();

    void root_rows_come_from_the_plugins();
    void folder_rows_read_their_children_when_opened();
    void long_folder_read_is_reported_data();
    void long_folder_read_is_reported();
    void jump_to_path_data();
    void jump_to_path();
    void jump_and_enter_then_reset();
    void jump_with_a_failing_sink_returns_false();
    void a_launch_that_fails_leaves_the_explorer_usable();
    void entering_a_plain_file_writes_no_failure();
    void entered_view_has_arrows_once_a_shown_row_opens();
    void select_at_a_position();
    void password_from_the_worker_is_asked_on_the_ui_thread();
    void questions_asked_while_a_folder_opens_data();
    void questions_asked_while_a_folder_opens();
    void plugins_unload_with_the_last_widget();
};

void tst_widget::init()
{
    start();
}

void tst_widget::without_plugins_the_tree_is_empty()
{
    QWidget window;
    qv::widget* made = create_widget(&window, false, &sink_);
    QVERIFY(made);
    auto* explorer = static_cast<widget_impl*>(made);
    QCOMPARE(explorer->view()->parentWidget(), &window);
    QCOMPARE(header_titles(*explorer->view()), (QStringList{"Name", "Size", "Modified"}));
    QCOMPARE(explorer->view()->topLevelItemCount(), 0);
    // Casts by class name reach both parts of the object.
    QCOMPARE(made->qt_metacast("widget_impl"), static_cast<void*>(explorer));
    QCOMPARE(made->qt_metacast("bkg_op_cb"), static_cast<void*>(static_cast<bkg_op_cb*>(explorer)));
    QVERIFY(!explorer->select_at(0, 0));
    QVERIFY(!explorer->jump_to_path("/anything", false));
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(sink_.calls, QStringList{"widget_impl::jump_to_path: /anything\n"});
    explorer->reset();
    QCOMPARE(tree_faults(*explorer), QString());
}

void tst_widget::selection_mode_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<int>("mode");
    QTest::newRow("single") << false << int(QAbstractItemView::SingleSelection);
    QTest::newRow("extended") << true << int(QAbstractItemView::ExtendedSelection);
}

void tst_widget::selection_mode()
{
    QFETCH(bool, multi);
    QFETCH(int, mode);
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, multi, &sink_));
    QVERIFY(explorer);
    QCOMPARE(int(explorer->view()->selectionMode()), mode);
}

void tst_widget::missing_progress_form_gives_no_widget()
{
    const QString form = app_path("ui/qv_progr.ui");
    QVERIFY(QFile::rename(form, form + ".away"));
    QWidget window;
    qv::widget* made = create_widget(&window, false, &sink_);
    QVERIFY(QFile::rename(form + ".away", form));

    QCOMPARE(made, nullptr);
    QCOMPARE(sink_.calls.size(), 1);
    QVERIFY2(QRegularExpression(R"(^Exception in qv/widget/widget\.cpp\(\d+\): )"
                                R"(Error loading widget from qv_progr\.ui\n$)")
                 .match(sink_.calls[0])
                 .hasMatch(),
             qPrintable(sink_.calls[0]));
    QVERIFY(window.findChildren<QTreeWidget*>().isEmpty());
    // The worker's handle went with the failed widget.
    QCOMPARE(bkg_thrd::instance().user_count(), 0);
}

void tst_widget::null_sink_drops_traces()
{
    QWidget window;
    qv::widget* explorer = create_widget(&window, false, nullptr);
    QVERIFY(explorer);
    QVERIFY(!explorer->jump_to_path("/x", true));
}

void tst_widget::column_titles_follow_the_translation()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, &sink_));
    QLocale::setDefault(QLocale::c());
    QVERIFY(explorer);
    QCOMPARE(header_titles(*explorer->view()), (QStringList{"Name", "Größe", "Geändert"}));
}

void tst_widget::progress_dialog_closes_only_on_request()
{
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, &sink_));
    QVERIFY(explorer);
    progr* dialog = explorer->progress_dialog();
    QVERIFY(dialog->isModal());
    dialog->show();
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    QVERIFY(dialog->isVisible());

    // The form's cancel button reaches the running operation; the dialog stays up.
    auto* cancel = dialog->findChild<QAbstractButton*>();
    QVERIFY(cancel);
    std::atomic<bool> started{false}, saw_cancel{false};
    bkg_thrd_use worker;
    worker.launch([&](cancel_token& token) {
        started = true;
        QDeadlineTimer deadline(10000);
        while (!token.is_cancelled() && !deadline.hasExpired())
            std::this_thread::yield();
        saw_cancel = token.is_cancelled();
    });
    QTRY_VERIFY(started);
    cancel->click();
    QTRY_VERIFY(saw_cancel);
    QVERIFY(dialog->isVisible());

    dialog->post_close_request();
    dialog->post_close_request();
    QTRY_VERIFY(!dialog->isVisible());
}

void tst_widget::teardown_order()
{
    QStringList order;
    auto* window = new QWidget;
    auto* explorer = static_cast<widget_impl*>(create_widget(window, false, &sink_));
    QVERIFY(explorer);
    QVERIFY(bkg_thrd::instance().thread_running());
    QTreeWidget* view = explorer->view();
    connect(explorer, &QObject::destroyed, this, [&] {
        order << "widget";
        QCOMPARE(view->topLevelItemCount(), 0); // the rows went first
    });
    connect(explorer->progress_dialog(), &QObject::destroyed, this, [&] { order << "dialog"; });
    delete window;
    QCOMPARE(order, (QStringList{"widget", "dialog"}));
    // The last widget stopped the worker.
    QCOMPARE(bkg_thrd::instance().user_count(), 0);
    QVERIFY(!bkg_thrd::instance().thread_running());
}

void tst_widget::root_rows_come_from_the_plugins()
{
    plugins_->add("b_root.so", "item Bee\n  folder\n");
    plugins_->add("a_root.so", "item ant\n  modified 2010-05-17T10:20:30Z\n");
    // One root item with a time the parser refuses costs only its time.
    plugins_->add("c_root.so", "item broken\n  modified yesterday\n");
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    // Folders first, then by name.
    QCOMPARE(top_level_names(*explorer->view()), (QStringList{"Bee", "ant", "broken"}));
    QVERIFY(sink_.text().contains("time is not RFC3339 compliant\n"));
    QCOMPARE(explorer->view()->topLevelItem(2)->text(modified_column), QString());
    const QTreeWidgetItem* ant = explorer->view()->topLevelItem(1);
    QVERIFY(!ant->text(2).isEmpty());
    QCOMPARE(ant->text(1), QString());
    window_.reset();
    QCOMPARE(plugins_->unreleased(), QString());
}

void tst_widget::folder_rows_read_their_children_when_opened()
{
    plugins_->add("lazy.so", disk_description);
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    const fixture_probe probe = plugins_->probe("lazy.so");
    QVERIFY(!probe.log().contains("children disk"));
    QTreeWidgetItem* disk = explorer->view()->topLevelItem(0);
    QVERIFY(disk);
    explorer->view()->expandItem(disk); // as a click on the arrow does
    QCOMPARE(probe.log().count("children disk"), 1);
    QCOMPARE(disk->childCount(), 2);
    // The name column widens to the new rows' names, past their indentation.
    const QFontMetrics metrics = explorer->view()->fontMetrics();
    for (int i = 0; i < disk->childCount(); ++i)
        QVERIFY(explorer->view()->columnWidth(0)
                > explorer->view()->indentation() + metrics.horizontalAdvance(disk->child(i)->text(0)));
    explorer->view()->collapseItem(disk);
    explorer->view()->expandItem(disk);
    QCOMPARE(probe.log().count("children disk"), 1);
    window_.reset();
    QCOMPARE(plugins_->unreleased(), QString());
}

void tst_widget::long_folder_read_is_reported_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message"); // a pattern; empty: no message
    const QString folder = QStringLiteral("item big\n  folder\n%1");
    QTest::newRow("many items") << folder.arg("  item a\n  item b\n")
                                << "^Read 2 items of “big” in \\d+\\.\\d s$";
    QTest::newRow("one item") << folder.arg("  item a\n")
                              << "^Read 1 item of “big” in \\d+\\.\\d s$";
    QTest::newRow("empty") << folder.arg("") << "";
    // A failed read says why instead of how long it took.
    QTest::newRow("the listing fails") << folder.arg("  on children throw \"broke\"\n")
                                       << "^big cannot be read: .*broke";
}

// Every read counts as long here. Opening the row again reads nothing and reports nothing; the
// wait cursor of the read is gone afterwards, also after a failure.
void tst_widget::long_folder_read_is_reported()
{
    QFETCH(QString, description);
    QFETCH(QString, message);
    plugins_->add("big.so", description);
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    explorer->view()->set_slow_read_ms(0);
    QSignalSpy messages(explorer, &widget_impl::status_message);
    QTreeWidgetItem* big = explorer->view()->topLevelItem(0);
    QVERIFY(big);

    explorer->view()->expandItem(big);
    explorer->view()->collapseItem(big);
    explorer->view()->expandItem(big);
    // The message comes from the event loop, after the read.
    QCoreApplication::sendPostedEvents(explorer, QEvent::MetaCall);
    QCOMPARE(messages.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(QRegularExpression(message).match(messages.first().first().toString()).hasMatch(),
                 qPrintable(messages.first().first().toString()));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void tst_widget::jump_to_path_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("selected");

    QTest::newRow("file, any case") << "VOL1/Docs/a.txt" << true << "1. a.txt";
    QTest::newRow("folder") << "vol1/docs/" << true << "1. docs";
    QTest::newRow("missing") << "vol1/nothing" << false << "";
    QTest::newRow("past a file") << "vol1/b.txt/x" << false << "";
}

void tst_widget::jump_to_path()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QString, selected);
    plugins_->add("jump.so", disk_description);
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    QCOMPARE(explorer->jump_to_path(path.toUtf8().constData(), false), found);
    QCOMPARE(selected_names(*explorer->view()),
             selected.isEmpty() ? QStringList() : QStringList{selected});
    // Without enter the normal top level stays, and the name column makes room for the row.
    QCOMPARE(top_level_names(*explorer->view()), QStringList{"disk"});
    if (found) {
        const QTreeWidgetItem* row = explorer->view()->selectedItems().first();
        int depth = 1;
        for (const QTreeWidgetItem* up = row->parent(); up; up = up->parent())
            ++depth;
        QVERIFY(explorer->view()->columnWidth(0)
                > depth * explorer->view()->indentation()
                      + explorer->view()->fontMetrics().horizontalAdvance(row->text(0)));
    }
    QCOMPARE(sink_.calls.count("widget_impl::jump_to_path: " + path + "\n"), 1);
}

namespace {

// A host whose log fails on the jump's own trace line.
class failing_sink : public recording_sink {
public:
    void trace(const char* text) override
    {
        if (QString::fromUtf8(text).startsWith("widget_impl::jump_to_path"))
            throw std::runtime_error("log full");
        recording_sink::trace(text);
    }
};

} // namespace

// A file that no plug-in opens shows its one readable block when entered; that block has
// nothing inside, and entering the file must not report a failure for it.
namespace {

// An operation whose call moves once, into the widget's own call, and fails on the next move,
// into the worker's operation after the widget has shown its dialog: as if making the
// operation ran out of memory.
struct call_failing_at_handover {
    call_failing_at_handover() = default;
    call_failing_at_handover(call_failing_at_handover&& from) : moves(from.moves + 1)
    {
        if (moves > 1)
            throw std::bad_alloc();
    }
    void operator()(cancel_token&) const {}

    int moves = 0;
};

} // namespace

// Nothing was launched, so nothing stays counted: the dialog closes, and the host's calls and
// the user's enters are taken again.
void tst_widget::a_launch_that_fails_leaves_the_explorer_usable()
{
    plugins_->add("jump.so", "item top\n  folder\n  item a\n    pattern a\n"
                             "    block data ZIP\nopen ZIP\n  item inner\n");
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, explorer->launch(call_failing_at_handover{}));

    QVERIFY(explorer->jump_to_path("a", false));
    QCOMPARE(tree_faults(*explorer), QString());
    QTRY_VERIFY(!explorer->progress_dialog()->isVisible());
    QList<QTreeWidgetItem*> selected = explorer->view()->selectedItems();
    QCOMPARE(selected.size(), 1);
    auto* a = static_cast<lvi*>(selected.first());
    emit explorer->view()->itemDoubleClicked(a, 0);
    QTRY_VERIFY(!explorer->progress_dialog()->isVisible());
    QCOMPARE(a->childCount(), 1);
}

void tst_widget::entering_a_plain_file_writes_no_failure()
{
    plugins_->add("plain.so", R"(
item disk
  folder
  item notes.txt
    pattern notes.txt
    block notes.txt "some text"
)");
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    QVERIFY(explorer->jump_to_path("notes.txt", true));
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(top_level_names(*explorer->view()), QStringList{"1. notes.txt"});
    QVERIFY2(!sink_.text().contains("Exception"), qPrintable(sink_.text()));
}

// A flat list of files shows no arrows; a file entered there becomes an open row, whose arrow
// must be there to close it again. Reset brings back the decoration of the normal tree.
void tst_widget::entered_view_has_arrows_once_a_shown_row_opens()
{
    plugins_->add("arrows.so", R"(
item disk
  folder
  item files
    folder
    pattern files/
    item a.zip
      block data ZIPdata
    item b.txt
      block data text
open ZIP
  item inner
)");
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    QTreeWidget& view = *explorer->view();
    QVERIFY(explorer->jump_to_path("files/", true));
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(top_level_names(view), (QStringList{"1. a.zip", "2. b.txt"}));
    QVERIFY(!view.rootIsDecorated());

    QTreeWidgetItem* archive = view.topLevelItem(0);
    emit view.itemDoubleClicked(archive, 0);
    QTRY_COMPARE(archive->childCount(), 1);
    QTRY_VERIFY(!explorer->progress_dialog()->isVisible());
    QVERIFY(archive->isExpanded());
    QVERIFY(view.rootIsDecorated());

    explorer->reset();
    QCOMPARE(tree_faults(*explorer), QString());
    QVERIFY(view.rootIsDecorated());
}

// The host's failure to log the jump is the jump's failure: false, nothing thrown at the host.
void tst_widget::jump_with_a_failing_sink_returns_false()
{
    plugins_->add("jump.so", disk_description);
    failing_sink sink;
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, &sink));
    QVERIFY(explorer);
    bool result = true;
    try {
        result = explorer->jump_to_path("vol1/b.txt", false);
    } catch (...) {
        QFAIL("the jump let the sink's exception out");
    }
    QVERIFY(!result);
    QVERIFY(explorer->view()->selectedItems().isEmpty());
}

void tst_widget::jump_and_enter_then_reset()
{
    plugins_->add("enter.so", disk_description);
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    QTreeWidget& view = *explorer->view();
    const fixture_probe probe = plugins_->probe("enter.so");

    // A target with exactly one child: both are opened, the target's children become the top.
    QVERIFY(explorer->jump_to_path("one/", true));
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(top_level_names(view), QStringList{"1. single"});
    QVERIFY(view.topLevelItem(0)->isExpanded());
    QVERIFY(view.rootIsDecorated()); // the open folder shows the arrow that closes it

    // A path that leads nowhere leaves an empty list.
    QVERIFY(!explorer->jump_to_path("nowhere", true));
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(view.topLevelItemCount(), 0);

    // A file as the target: it has no children, the list shows none, and the jump succeeds.
    QVERIFY(explorer->jump_to_path("vol1/b.txt", true));
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(view.topLevelItemCount(), 0);

    // reset brings the normal top level back, closed, emptied and refreshed.
    const int refreshes = probe.log().count("refresh disk");
    explorer->reset();
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(top_level_names(view), QStringList{"disk"});
    QVERIFY(view.rootIsDecorated());
    auto* disk = static_cast<lvi*>(view.topLevelItem(0));
    QVERIFY(!disk->isExpanded());
    QCOMPARE(disk->childCount(), 0);
    QVERIFY(disk->children_unread());
    QCOMPARE(probe.log().count("refresh disk"), refreshes + 1);
    window_.reset();
    QCOMPARE(plugins_->unreleased(), QString());
}

void tst_widget::select_at_a_position()
{
    plugins_->add("select.so", disk_description);
    widget_impl* explorer = make_explorer(true);
    QVERIFY(explorer);
    QVERIFY(!explorer->select_at(0, 1000)); // rows that were never read register nothing
    QVERIFY(explorer->jump_to_path("vol1/docs/a.txt", false));
    QCOMPARE(tree_faults(*explorer), QString());
    explorer->view()->clearSelection();
    QVERIFY(explorer->select_at(0, 1000));
    QVERIFY(explorer->select_at(0, 5009));
    QCOMPARE(selected_names(*explorer->view()).size(), 2); // extended selection adds
    QVERIFY(!explorer->select_at(0, 1100));
    QVERIFY(!explorer->select_at(1, 1000));
    QCOMPARE(explorer->selected_item()->name(), std::string("a.txt"));
}

void tst_widget::password_from_the_worker_is_asked_on_the_ui_thread()
{
    plugins_->add("locked.so", R"(
item locked
  folder
  on children trace "asking\n"
  on children ask_password Encrypted_archive_of_the_backup_made_in_the_spring Label
  item inside
)");
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    auto& locked = static_cast<lvi&>(*explorer->view()->topLevelItem(0));
    const fixture_probe probe = plugins_->probe("locked.so");

    // The user answers the prompt that appears on the UI thread.
    QThread* ui_thread = QThread::currentThread();
    QThread* prompt_thread = nullptr;
    QString title;
    int room_beside_title = 0; // what the title bar has left for its own buttons
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            prompt_thread = prompt->thread(); // where the prompt was made
            title = prompt->windowTitle();
            room_beside_title =
                prompt->width() - prompt->fontMetrics().horizontalAdvance(prompt->windowTitle());
            echo = prompt->textEchoMode();
            prompt->setTextValue(QString::fromUtf8("pässwörd"));
            prompt->accept();
        }
    });
    answer.start(20);

    std::atomic<bool> finished{false};
    bkg_thrd_use worker;
    worker.launch([&](cancel_token&) {
        qv::enumerator<qv::item>* children = locked.item().children();
        if (children)
            children->destroy();
        finished = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
    QCOMPARE(prompt_thread, ui_thread);
    QCOMPARE(title, QString("Encrypted_archive_of_the_backup_made_in_the_spring"));
    QCOMPARE(echo, QLineEdit::Password);
    // Wide enough for a window manager's title bar to show the whole title.
    QVERIFY2(room_beside_title >= 100, qPrintable(QString::number(room_beside_title)));
    QVERIFY(probe.log().contains(QString::fromUtf8("ask_password 1 pässwörd")));
    // The trace written on the worker reaches the host, on the UI thread, with its prefix.
    const QString line = plugins_->prefix_of("locked.so") + "asking\n";
    QTRY_VERIFY(sink_.text().contains(line));
    QVERIFY(!sink_.text().contains(QString::fromUtf8("pässwörd")));
}

void tst_widget::questions_asked_while_a_folder_opens_data()
{
    QTest::addColumn<QString>("question"); // the fixture's action
    QTest::addColumn<QString>("answer");   // what the user does
    QTest::addColumn<QString>("logged");   // what the plug-in got

    const QString long_answer = QString(40, QChar(0xE4)); // 80 bytes of UTF-8
    QTest::newRow("password typed") << "ask_password Title Label" << "type:x y" << "ask_password 1 x y";
    QTest::newRow("password empty") << "ask_password Title Label" << "type:" << "ask_password 1 ";
    QTest::newRow("password cancelled") << "ask_password Title Label" << "cancel" << "ask_password 0 ";
    // The plug-in's buffer holds 64 bytes: the answer is cut before a character that would not
    // fit with the terminating zero.
    QTest::newRow("password too long") << "ask_password Title Label" << "type:" + long_answer
                                       << "ask_password 1 " + QString(31, QChar(0xE4));
    QTest::newRow("ok") << "ask_ok_cancel Sure?" << "ok" << "ask_ok_cancel 1";
    QTest::newRow("cancel") << "ask_ok_cancel Sure?" << "cancel" << "ask_ok_cancel 0";
    QTest::newRow("escape") << "ask_ok_cancel Sure?" << "escape" << "ask_ok_cancel 0";
}

// The question comes while the UI thread itself is inside the plug-in: it is asked directly.
void tst_widget::questions_asked_while_a_folder_opens()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, logged);
    const QString name = QString("ask_%1.so").arg(QTest::currentDataTag()).replace(' ', '_');
    plugins_->add(name, "item asking\n  folder\n  on children " + question + "\n");
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);

    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (auto* prompt = qobject_cast<QInputDialog*>(box)) {
            if (answer.startsWith("type:")) {
                prompt->setTextValue(answer.mid(5));
                prompt->accept();
            } else {
                prompt->reject();
            }
        } else if (auto* message = qobject_cast<QMessageBox*>(box)) {
            QCOMPARE(message->windowTitle(), QString("Quarvel"));
            if (answer == "escape")
                QTest::keyClick(message, Qt::Key_Escape);
            else
                message->button(answer == "ok" ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        }
    });
    user.start(20);
    explorer->view()->expandItem(explorer->view()->topLevelItem(0));
    QCOMPARE(plugins_->probe(name).log().filter(QRegularExpression("^ask_")), QStringList{logged});
}

void tst_widget::plugins_unload_with_the_last_widget()
{
    const QString path = plugins_->add("unload.so");
    QVERIFY(make_explorer());
    auto second_window = std::make_unique<QWidget>();
    QVERIFY(create_widget(second_window.get(), false, &sink_));
    QCOMPARE(sink_.calls.count("loaded plugin " + path + "\n"), 1); // one loading for both

    window_.reset();
    QVERIFY(!sink_.text().contains("unloaded plugin "));
    QVERIFY(bkg_thrd::instance().thread_running());

    second_window.reset();
    QCOMPARE(sink_.calls.count("unloaded plugin " + path + "\n"), 1);
    QVERIFY(!bkg_thrd::instance().thread_running());
}

QTEST_MAIN(tst_widget)
#include "tst_widget.moc"
