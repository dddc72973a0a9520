// Entering a row, rereading rows and the context menu, as a user does them: double-click or
// Return, a right-click and a menu entry, the progress dialog and the warning boxes.
#include "../../engine/common/fixture_probe.h"
#include "../../support/explorer_fixture.h"
#include "../common/explorer_helpers.h"
#include "../common/modal_answerer.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Rows with plain names (flags 4), exportable ones with flags 5. "open" accepts the data that
// begins with ZIP, EMPTY, LOCK or TIMES; the listings of "times" and "times.bin" hold a time
// that the parser refuses in their middle child.
const char* const tree_description = R"(
item disk
  folder
  flags 4
  item zip.bin
    flags 5
    block data ZIPcontent
  item plain.txt
    flags 5
    block data text
  item empty.bin
    flags 5
    block data EMPTY
  item locked.bin
    flags 5
    block data LOCK
  item odd
    flags 4
  item f1
    folder
    flags 5
    on children trace "f1 listed\n"
    item x1
      folder
      flags 4
  item f2
    folder
    flags 5
    on children null
  item f3
    folder
    flags 5
    item x3
      flags 4
  item broken
    folder
    flags 5
    on children throw "listing broke"
  item times
    folder
    flags 5
    item t1
      flags 4
      modified 2010-05-17T10:20:30Z
    item t2
      flags 4
      modified yesterday
    item t3
      flags 4
      modified 2010-05-17T10:20:31Z
  item times.bin
    flags 5
    block data TIMES
open TIMES
  item t1
    flags 4
    modified 2010-05-17T10:20:30Z
  item t2
    flags 4
    modified yesterday
  item t3
    flags 4
    modified 2010-05-17T10:20:31Z
open ZIP
  item in1
  item in2
open EMPTY
open LOCK
  ask_password Archive Password:
  item secret
)";

} // namespace

class tst_tree_operations : public explorer_fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enter_data();
    void enter();
    void folders_and_empty_space_start_no_enter();
    void a_child_that_cannot_be_shown_costs_only_itself_data();
    void a_child_that_cannot_be_shown_costs_only_itself();
    void reread_stops_at_the_first_row_that_fails();
    void reread_failure_reaches_the_log();
    void menu_entries_follow_the_selection_data();
    void menu_entries_follow_the_selection();
    void refresh_of_a_folder_and_its_descendant_rereads_the_folder_once();
    void refresh_on_empty_space_resets_the_tree();
    void export_without_a_chosen_folder_starts_nothing();
    void host_that_resets_on_the_chosen_folder_frees_no_row_in_use();
    void manifest_check_box_of_the_chooser();

private:
    // The top-level row, or null.
    lvi* disk() const;
    // The row of disk named name, disk opened first; null when there is none.
    lvi* row(const QString& name);
    // Right-clicks at row (null: below the rows) while answerer handles what appears.
    void right_click(lvi* at);
    // Selects the rows of disk named names alone; false when one of them is missing.
    [[nodiscard]] bool select(const QStringList& names);
};

void tst_tree_operations::init()
{
    start();
    plugins_->add(QStringLiteral("tree.so"), QString::fromLatin1(tree_description));
    QVERIFY(make_explorer(true));
    QVERIFY(show_window(640, 480));
}

void tst_tree_operations::cleanup()
{
    finish();
}

lvi* tst_tree_operations::disk() const
{
    return static_cast<lvi*>(explorer_->view()->topLevelItem(0));
}

lvi* tst_tree_operations::row(const QString& name)
{
    lvi* top = disk();
    if (!top)
        return nullptr;
    top->setOpen(true);
    return child_named(top, name);
}

void tst_tree_operations::right_click(lvi* at)
{
    // The point is in viewport coordinates. For null it lies 5 pixels above the lower edge, so the
    // rows must leave that strip free: a viewport 400 high gives y = 395.
    QTreeWidget& view = *explorer_->view();
    const QPoint where = at ? view.visualItemRect(at).center()
                            : QPoint(10, view.viewport()->height() - 5);
    // Emitted directly, without a mouse press that would change the selection first. What is
    // selected is up to the test.
    emit view.customContextMenuRequested(where);
}

bool tst_tree_operations::select(const QStringList& names)
{
    explorer_->view()->clearSelection();
    for (const QString& name : names) {
        lvi* chosen = row(name);
        if (!chosen)
            return false;
        chosen->setSelected(true);
    }
    return true;
}

void tst_tree_operations::enter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("by_return");
    // What the user answers: OK in the warning box, and the password typed (empty: none asked).
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("children"); // -1: not entered
    QTest::addColumn<QStringList>("answered");

    QTest::newRow("accepted, double-click")
        << "zip.bin" << false << false << QString() << 2 << QStringList{};
    QTest::newRow("accepted, Return")
        << "zip.bin" << true << false << QString() << 2 << QStringList{};
    QTest::newRow("refused") << "plain.txt" << false << true << QString() << -1
                             << QStringList{"Quarvel: Unable to enter the item.\n\nNo plug-in "
                                            "recognises plain.txt as something it can open "
                                            "(asked: tree.so)."};
    QTest::newRow("empty container")
        << "empty.bin" << false << false << QString() << 0 << QStringList{};
    QTest::newRow("password asked") << "locked.bin" << false << false << "open sesame" << 1
                                    << QStringList{"Archive: Password:"};
}

// The operation runs behind the progress dialog, which closes when it ends; an item that no
// plug-in opens stays as it was, with one warning and no log line.
void tst_tree_operations::enter()
{
    QFETCH(QString, name);
    QFETCH(bool, by_return);
    QFETCH(bool, warned);
    QFETCH(QString, password);
    QFETCH(int, children);
    QFETCH(QStringList, answered);
    lvi* target = row(name);
    QVERIFY(target);
    modal_answerer answerer;
    if (warned)
        answerer.press_in_message_box();
    if (!password.isEmpty())
        answerer.type_in_input_dialog(password);

    if (by_return) {
        explorer_->view()->setCurrentItem(target);
        QTest::keyClick(explorer_->view(), Qt::Key_Return);
    } else {
        emit explorer_->view()->itemDoubleClicked(target, 0);
    }
    QVERIFY(explorer_->progress_dialog()->isVisible());
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());

    QCOMPARE(explorer_->progress_dialog()->windowTitle(), QString("Entering..."));
    QVERIFY(answerer.finished());
    QCOMPARE(answerer.seen, answered);
    QCOMPARE(target->childCount(), qMax(children, 0));
    QCOMPARE(target->is_expandable(), children >= 0);
    if (children >= 0)
        QVERIFY(target->isExpanded());
    QVERIFY2(!sink_.text().contains("Exception in qv/widget/"), qPrintable(sink_.text()));
    if (!password.isEmpty())
        QVERIFY(plugins_->probe("tree.so").log().join('\n').contains(password));
}

void tst_tree_operations::folders_and_empty_space_start_no_enter()
{
    lvi* folder = row(QStringLiteral("f1"));
    emit explorer_->view()->itemDoubleClicked(folder, 0);
    emit explorer_->view()->itemDoubleClicked(nullptr, 0);
    QVERIFY(!explorer_->progress_dialog()->isVisible());
    // The signal alone does not make the view expand the row, so 0 children means that the handler
    // read nothing either.
    QCOMPARE(folder->childCount(), 0);
}

void tst_tree_operations::a_child_that_cannot_be_shown_costs_only_itself_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how");
    QTest::newRow("folder opened") << "times" << "open";
    QTest::newRow("folder reread") << "times" << "refresh";
    QTest::newRow("file entered") << "times.bin" << "enter";
}

// Every child has its row, the one whose time is refused without a time, and the log says why.
void tst_tree_operations::a_child_that_cannot_be_shown_costs_only_itself()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    lvi* target = row(name);
    QVERIFY(target);
    modal_answerer answerer;
    if (how == QLatin1String("open")) {
        target->setOpen(true);
    } else if (how == QLatin1String("enter")) {
        emit explorer_->view()->itemDoubleClicked(target, 0);
        QVERIFY(operation_ended(*explorer_));
        QCOMPARE(tree_faults(*explorer_), QString());
    } else {
        QVERIFY(select({name}));
        answerer.choose_in_menu(QStringLiteral("&Refresh"));
        right_click(target);
        QVERIFY(operation_ended(*explorer_));
        QCOMPARE(tree_faults(*explorer_), QString());
    }

    QVERIFY(answerer.finished());
    QCOMPARE(target->childCount(), 3);
    const QStringList names{"t1", "t2", "t3"};
    for (int i = 0; i < names.size(); ++i) {
        const QTreeWidgetItem* child = target->child(i);
        QVERIFY(child);
        QCOMPARE(child->text(name_column), names[i]);
        QCOMPARE(child->text(modified_column).isEmpty(), names[i] == QLatin1String("t2"));
    }
    QVERIFY(target->read_failure().isEmpty());
    QVERIFY2(sink_.text().contains("qv/widget/lvi.cpp(")
                 && sink_.text().contains("time is not RFC3339 compliant\n"),
             qPrintable(sink_.text()));
}

// Three rows reread, the second failing: the first is refilled and open, the second and third
// stay empty and closed, and one warning says why.
void tst_tree_operations::reread_stops_at_the_first_row_that_fails()
{
    lvi* f1 = row(QStringLiteral("f1"));
    QVERIFY(f1);
    f1->setOpen(true);
    QVERIFY(select({"f1", "f2", "f3"}));
    modal_answerer answerer;
    answerer.choose_in_menu(QStringLiteral("&Refresh"));
    answerer.press_in_message_box();
    right_click(f1);
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);

    QCOMPARE(explorer_->progress_dialog()->windowTitle(), QString("Rereading items..."));
    QCOMPARE(answerer.seen, QStringList{"Quarvel: Unable to get item's children.\n\nThe contents "
                                        "of f2 could not be listed."});
    QCOMPARE(f1->childCount(), 1);
    QVERIFY(f1->isExpanded());
    for (const char* name : {"f2", "f3"}) {
        lvi* emptied = row(name);
        QVERIFY(emptied);
        QCOMPARE(emptied->childCount(), 0);
        QVERIFY(!emptied->isExpanded());
        QVERIFY(emptied->children_unread());
    }
}

// The operation's own exception trace is written on the worker, and reaches the host's log.
void tst_tree_operations::reread_failure_reaches_the_log()
{
    QVERIFY(select({"broken"}));
    modal_answerer answerer;
    answerer.choose_in_menu(QStringLiteral("&Refresh"));
    answerer.press_in_message_box();
    right_click(row(QStringLiteral("broken")));
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);

    QCOMPARE(answerer.seen,
             QStringList{"Quarvel: The reread operation failed.\n\nbroken: listing broke."});
    QVERIFY2(QRegularExpression(R"(Exception in qv/widget/widget\.cpp\(\d+\): listing broke\n)")
                 .match(sink_.text())
                 .hasMatch(),
             qPrintable(sink_.text()));
}

void tst_tree_operations::menu_entries_follow_the_selection_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("at"); // "": empty space
    QTest::addColumn<QStringList>("entries"); // empty: no menu

    QTest::newRow("empty space") << QStringList{"f1"} << "" << QStringList{"&Refresh"};
    QTest::newRow("a folder") << QStringList{"f1"} << "f1"
                              << QStringList{"&Export", "&Refresh", "&Find..."};
    QTest::newRow("a folder and a file") << QStringList{"f1", "plain.txt"} << "f1"
                                         << QStringList{"&Export"};
    QTest::newRow("a file") << QStringList{"plain.txt"} << "plain.txt"
                            << QStringList{"&Open", "&Export"};
    QTest::newRow("a file among the selected, clicked") << QStringList{"f1", "plain.txt"}
                                                        << "plain.txt"
                                                        << QStringList{"&Open", "&Export"};
    QTest::newRow("a folder and a row that cannot be exported")
        << QStringList{"f1", "disk"} << "f1" << QStringList{"&Refresh"};
    QTest::newRow("neither") << QStringList{"odd"} << "odd" << QStringList{};
    QTest::newRow("on a row, nothing selected") << QStringList{} << "f1" << QStringList{};
}

void tst_tree_operations::menu_entries_follow_the_selection()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, at);
    QFETCH(QStringList, entries);
    explorer_->view()->clearSelection();
    for (const QString& name : selected) {
        lvi* chosen = name == QLatin1String("disk") ? disk() : row(name);
        QVERIFY2(chosen, qPrintable(name));
        chosen->setSelected(true);
    }
    lvi* clicked = at.isEmpty() ? nullptr : row(at);
    QVERIFY(at.isEmpty() || clicked);
    modal_answerer answerer;
    answerer.choose_in_menu(QString()); // dismissed
    right_click(clicked);

    // The menu runs inside the right-click; without one, the step is still waiting.
    QCOMPARE(answerer.finished(), !entries.isEmpty());
    QCOMPARE(answerer.menus, entries.isEmpty() ? QList<QStringList>{} : QList<QStringList>{entries});
    QVERIFY(!explorer_->progress_dialog()->isVisible());
}

// The descendant's row goes with its folder's children; the folder is reread once.
void tst_tree_operations::refresh_of_a_folder_and_its_descendant_rereads_the_folder_once()
{
    lvi* f1 = row(QStringLiteral("f1"));
    QVERIFY(f1);
    f1->setOpen(true);
    f1->setSelected(true);
    lvi* x1 = child_named(f1, QStringLiteral("x1"));
    QVERIFY(x1);
    x1->setSelected(true);
    const auto listings = [this] { return sink_.text().count(QStringLiteral("f1 listed")); };
    const int listed_before = listings();
    modal_answerer answerer;
    answerer.choose_in_menu(QStringLiteral("&Refresh"));
    right_click(f1);
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());

    QCOMPARE(answerer.menus, QList<QStringList>{QStringList{"&Refresh"}});
    QCOMPARE(listings(), listed_before + 1);
    QCOMPARE(f1->childCount(), 1);
    QVERIFY(f1->isExpanded());
}

void tst_tree_operations::refresh_on_empty_space_resets_the_tree()
{
    lvi* f1 = row(QStringLiteral("f1"));
    QVERIFY(f1);
    f1->setOpen(true);
    modal_answerer answerer;
    answerer.choose_in_menu(QStringLiteral("&Refresh"));
    right_click(nullptr);
    QVERIFY(answerer.finished());
    lvi* top = disk();
    QVERIFY(top);
    QCOMPARE(top->childCount(), 0);
    QVERIFY(top->children_unread());
    QVERIFY(!top->isExpanded());
    QVERIFY(!explorer_->progress_dialog()->isVisible());
}

void tst_tree_operations::export_without_a_chosen_folder_starts_nothing()
{
    QVERIFY(select({"f1"}));
    modal_answerer answerer;
    answerer.choose_in_menu(QStringLiteral("&Export"));
    bool chooser_seen = false;
    answerer.then([&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser)
            return false;
        chooser_seen = true;
        chooser->reject();
        return true;
    });
    right_click(row(QStringLiteral("f1")));
    QVERIFY(answerer.finished());
    QVERIFY(chooser_seen);
    QVERIFY(!explorer_->progress_dialog()->isVisible());
}

// The chosen folder reaches the host from the event loop once the export runs: a host that
// resets the tree in its slot is refused meanwhile (the export reads those rows), and the export
// writes what was selected.
void tst_tree_operations::host_that_resets_on_the_chosen_folder_frees_no_row_in_use()
{
    QTemporaryDir destination;
    QVERIFY(destination.isValid());
    QVERIFY(select({"plain.txt"}));
    QStringList told;
    bool busy_when_told = false;
    QObject::connect(explorer_, &widget_impl::export_folder_chosen, explorer_,
                     [&](const QString& folder) {
                         told << folder;
                         busy_when_told = explorer_->progress_dialog()->isVisible();
                         explorer_->reset();
                     });
    modal_answerer answerer;
    answerer.then([&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser)
            return false;
        chooser->setDirectory(destination.path());
        static_cast<QDialog*>(chooser)->accept();
        return true;
    });
    QVERIFY(explorer_->export_selection());
    QVERIFY(answerer.finished());
    QVERIFY(operation_ended(*explorer_));
    QTRY_COMPARE(told, QStringList{QDir(destination.path()).absolutePath()});
    QVERIFY(busy_when_told);
    QFile written(destination.filePath("data"));
    QVERIFY2(written.open(QIODevice::ReadOnly),
             qPrintable(QDir(destination.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ")));
    QCOMPARE(written.readAll(), QByteArray("text"));
}

// The chooser's check box starts as the host left it and as the user left it last; ticked, the
// export writes its manifest into the folder, and the host hears of the choice.
void tst_tree_operations::manifest_check_box_of_the_chooser()
{
    QVERIFY(select({"plain.txt"}));
    QList<bool> told;
    QObject::connect(explorer_, &widget_impl::export_manifest_chosen, explorer_,
                     [&](bool write) { told << write; });
    explorer_->set_export_manifest(false);
    // The second chooser opens in the first folder, which must still be there.
    QTemporaryDir destinations[2];
    for (const bool tick : {true, false}) {
        const QTemporaryDir& destination = destinations[tick ? 0 : 1];
        QVERIFY(destination.isValid());
        std::optional<bool> shown;
        modal_answerer answerer;
        answerer.then([&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser)
                return false;
            auto* box = chooser->findChild<QCheckBox*>("export_manifest");
            if (!box) {
                chooser->reject();
                return true;
            }
            shown = box->isChecked();
            box->setChecked(tick);
            chooser->setDirectory(destination.path());
            static_cast<QDialog*>(chooser)->accept();
            return true;
        });
        QVERIFY(explorer_->export_selection());
        QVERIFY(answerer.finished());
        QVERIFY(operation_ended(*explorer_));
        QCOMPARE(shown, std::optional<bool>(!tick));
        const QStringList manifests =
            QDir(destination.path()).entryList({"quarvel-manifest-*"}, QDir::Files);
        QCOMPARE(manifests.size(), tick ? 2 : 0);
        QVERIFY(QFile::exists(destination.filePath("data")));
    }
    QTRY_COMPARE(told, (QList<bool>{true, false}));
}

QTEST_MAIN(tst_tree_operations)
#include "tst_tree_operations.moc"
