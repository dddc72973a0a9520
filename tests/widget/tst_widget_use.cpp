// The explorer as its user and its host drive it: sorting by a click on a column header,
// selecting the row at a position, jumps over several top-level rows and back from the root view,
// and a question that a plug-in asks while it works on the worker thread. An explorer made through
// create_widget over copies of the fixture plug-in.
#include "../support/explorer_fixture.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/widget_impl.h"
#include "tree_text.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <atomic>

namespace {

// Three files whose names, sizes and times each sort differently; plain names (flags 4), so that
// the ordinal prefix does not decide the name order.
const char* const box_description = R"(
item box
  folder
  item b
    flags 4
    size 30
    modified 2011-01-01T00:00:00Z
  item a
    flags 4
    size 10
    modified 2012-01-01T00:00:00Z
  item c
    flags 4
    size 20
    modified 2010-01-01T00:00:00Z
)";

// vol/docs/a.txt at 1000..1099 and vol/b.txt at 5000..5009 of space 0.
const char* const disk_description = R"(
item disk
  folder
  item vol
    folder
    pattern vol/
    item docs
      folder
      pattern docs/
      item a.txt
        pattern a.txt
        extent 0 0 1000 100
    item b.txt
      pattern b.txt
      extent 0 0 5000 10
)";

// One of the three disks alpha, beta and gamma: "<letter>/" leads to its folder x, which holds
// only "deep".
QString disk_named(const QString& name)
{
    return QString(R"(
item %1
  folder
  item x
    folder
    pattern %2/
    item deep
      pattern deep
)")
        .arg(name, name.left(1));
}

void click_header(QTreeWidget& view, int column)
{
    QHeaderView& header = *view.header();
    const QPoint centre(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                        header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

} // namespace

class tst_widget_use : public explorer_fixture {
    Q_OBJECT

private slots:
    void init();
    void header_click_sorts_data();
    void header_click_sorts();
    void select_at_data();
    void select_at();
    void jump_leaves_the_later_top_level_rows_alone();
    void leaving_the_root_view_brings_back_every_top_level_row();
    void ok_cancel_from_the_worker_is_asked_on_the_ui_thread_data();
    void ok_cancel_from_the_worker_is_asked_on_the_ui_thread();

private:
    // The explorer over alpha, beta and gamma, with gamma and its folder x open.
    widget_impl* make_three_disks();
    fixture_probe probe(const QString& disk) const { return plugins_->probe(disk + ".so"); }
};

void tst_widget_use::init()
{
    start();
}

widget_impl* tst_widget_use::make_three_disks()
{
    for (const QString disk : {"alpha", "beta", "gamma"})
        plugins_->add(disk + ".so", disk_named(disk));
    widget_impl* explorer = make_explorer();
    if (!explorer)
        return nullptr;
    QTreeWidget& view = *explorer->view();
    QTreeWidgetItem* gamma = view.topLevelItem(2);
    if (!gamma)
        return nullptr;
    view.expandItem(gamma);
    if (!gamma->child(0))
        return nullptr;
    view.expandItem(gamma->child(0));
    return explorer;
}

void tst_widget_use::header_click_sorts_data()
{
    QTest::addColumn<QList<int>>("clicks"); // columns, in the order they are clicked
    QTest::addColumn<QStringList>("order");
    QTest::newRow("size") << QList<int>{size_column} << QStringList{"a", "c", "b"};
    QTest::newRow("size twice: descending") << QList<int>{size_column, size_column}
                                            << QStringList{"b", "c", "a"};
    QTest::newRow("modified") << QList<int>{modified_column} << QStringList{"c", "b", "a"};
    QTest::newRow("size, then name") << QList<int>{size_column, name_column}
                                     << QStringList{"a", "b", "c"};
}

void tst_widget_use::header_click_sorts()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, order);
    plugins_->add("box.so", box_description);
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    window_->resize(600, 300);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTreeWidget& view = *explorer->view();
    QTreeWidgetItem* box = view.topLevelItem(0);
    QVERIFY(box);
    view.expandItem(box);
    QCOMPARE(child_names(*box), (QStringList{"a", "b", "c"}));

    for (int column : clicks)
        click_header(view, column);
    QCOMPARE(view.header()->sortIndicatorSection(), clicks.last());
    QCOMPARE(child_names(*box), order);
}

void tst_widget_use::select_at_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("selected");
    QTest::newRow("single selection: replaced") << false << QStringList{"2. b.txt"};
    QTest::newRow("extended selection: added") << true << QStringList{"1. a.txt", "2. b.txt"};
}

// The jump selects a.txt; select_at then selects b.txt.
void tst_widget_use::select_at()
{
    QFETCH(bool, multi);
    QFETCH(QStringList, selected);
    plugins_->add("select.so", disk_description);
    widget_impl* explorer = make_explorer(multi);
    QVERIFY(explorer);
    QVERIFY(explorer->jump_to_path("vol/docs/a.txt", false));
    QCOMPARE(tree_faults(*explorer), QString());
    QVERIFY(explorer->select_at(0, 5000));
    QCOMPARE(selected_names(*explorer->view()), selected);
}

// The rows before the one that leads to the target are emptied, refreshed and searched; the rows
// after it are neither cleared nor refreshed: gamma stays open as it was, with its children.
void tst_widget_use::jump_leaves_the_later_top_level_rows_alone()
{
    widget_impl* explorer = make_three_disks();
    QVERIFY(explorer);
    QTreeWidget& view = *explorer->view();
    QVERIFY(explorer->jump_to_path("b/deep", false));
    QCOMPARE(tree_faults(*explorer), QString());

    const QList<QTreeWidgetItem*> selected = view.selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0]->parent()->parent(), view.topLevelItem(1));
    QCOMPARE(probe("alpha").log().count("refresh alpha"), 1);
    QCOMPARE(probe("beta").log().count("refresh beta"), 1);
    QCOMPARE(probe("gamma").log().count("refresh gamma"), 0);
    QCOMPARE(probe("gamma").log().count("children gamma"), 1);
    QTreeWidgetItem* gamma = view.topLevelItem(2);
    QVERIFY(gamma && gamma->child(0));
    QVERIFY(gamma->isExpanded());
    QVERIFY(gamma->child(0)->isExpanded());
    QCOMPARE(child_names(*gamma->child(0)), QStringList{"1. deep"});
}

// After a jump with enter, the next jump and a reset both bring back all three top-level rows in
// their order; a jump leaves the rows it does not reach as they were, open ones open, and the
// rows that were shown are back under their row.
void tst_widget_use::leaving_the_root_view_brings_back_every_top_level_row()
{
    widget_impl* explorer = make_three_disks();
    QVERIFY(explorer);
    QTreeWidget& view = *explorer->view();
    const QStringList disks{"alpha", "beta", "gamma"};

    QVERIFY(explorer->jump_to_path("b/", true));
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(top_level_names(view), QStringList{"1. deep"});
    QVERIFY(explorer->jump_to_path("a/deep", false));
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(top_level_names(view), disks);
    QVERIFY(view.rootIsDecorated());
    QTreeWidgetItem* beta = view.topLevelItem(1);
    QTreeWidgetItem* gamma = view.topLevelItem(2);
    QVERIFY(beta->child(0) && gamma->child(0));
    QVERIFY(beta->isExpanded());
    QCOMPARE(child_names(*beta->child(0)), QStringList{"1. deep"});
    QVERIFY(gamma->isExpanded());
    QVERIFY(gamma->child(0)->isExpanded());
    QCOMPARE(child_names(*gamma->child(0)), QStringList{"1. deep"});

    QVERIFY(explorer->jump_to_path("b/", true));
    QCOMPARE(tree_faults(*explorer), QString());
    explorer->reset();
    QCOMPARE(tree_faults(*explorer), QString());
    QCOMPARE(top_level_names(view), disks);
    QVERIFY(view.rootIsDecorated());
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        const auto& disk = static_cast<const lvi&>(*view.topLevelItem(i));
        QVERIFY2(!disk.isExpanded() && disk.childCount() == 0 && disk.children_unread(),
                 qPrintable(disk.text(0)));
    }
    window_.reset();
    QCOMPARE(plugins_->unreleased(), QString());
}

void tst_widget_use::ok_cancel_from_the_worker_is_asked_on_the_ui_thread_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("ok") << true;
    QTest::newRow("cancel") << false;
}

// A folder opened on the worker asks; the warning box comes up on the UI thread, where the user
// presses a button, and the answer reaches the plug-in.
void tst_widget_use::ok_cancel_from_the_worker_is_asked_on_the_ui_thread()
{
    QFETCH(bool, ok);
    plugins_->add("asking.so",
                  "item asking\n  folder\n  on children ask_ok_cancel \"Overwrite?\"\n");
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    auto& asking = static_cast<lvi&>(*explorer->view()->topLevelItem(0));

    QThread* box_thread = nullptr;
    QString box_text;
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box_thread)
            return;
        box_thread = box->thread(); // where the box was made
        box_text = box->windowTitle() + ": " + box->text();
        box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
    });
    user.start(20);

    std::atomic<bool> finished{false};
    bkg_thrd_use worker;
    worker.launch([&](cancel_token&) {
        if (qv::enumerator<qv::item>* children = asking.item().children())
            children->destroy();
        finished = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
    QCOMPARE(box_thread, QThread::currentThread());
    QCOMPARE(box_text, QString("Quarvel: Overwrite?"));
    const QStringList asked = probe("asking").log().filter(QRegularExpression("^ask_"));
    QCOMPARE(asked, QStringList{ok ? "ask_ok_cancel 1" : "ask_ok_cancel 0"});
}

QTEST_MAIN(tst_widget_use)
#include "tst_widget_use.moc"
