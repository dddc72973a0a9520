// What rows keep while the root view has set them aside (their open state, a selection given
// to them), and what a row leaves in the extent index when it goes: an explorer made through
// create_widget over copies of the fixture plug-in.
#include "../support/explorer_fixture.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/widget_impl.h"
#include "tree_text.h"

#include <QtTest>

namespace {

// Two disks, so that one can stay set aside while the other's rows are shown. target/ has the
// one child x (at 5000 of space 0); sub/deep/ (at 1000) holds leaf.
const char* const a_disk = R"(
item a_disk
  folder
  item target
    folder
    pattern target/
    item x
      pattern x
      extent 0 0 5000 10
)";

const char* const b_disk = R"(
item b_disk
  folder
  item sub
    folder
    pattern sub/
    item deep
      folder
      pattern deep/
      extent 0 0 1000 10
      item leaf
)";

} // namespace

class tst_row_state : public explorer_fixture {
    Q_OBJECT

private slots:
    void init();
    void rows_opened_while_set_aside_return_open();
    void select_at_a_set_aside_row_data();
    void select_at_a_set_aside_row();
    void gone_row_leaves_the_extent_index();

private:
    // Reads b_disk's rows down to deep and sets them aside behind target's children; deep's row.
    lvi* set_deep_aside(widget_impl& explorer);
};

void tst_row_state::init()
{
    start();
}

lvi* tst_row_state::set_deep_aside(widget_impl& explorer)
{
    if (!explorer.jump_to_path("sub/deep/", false))
        return nullptr;
    auto* deep = static_cast<lvi*>(explorer.view()->selectedItems().value(0));
    if (!explorer.jump_to_path("target/", true))
        return nullptr;
    return deep;
}

void tst_row_state::rows_opened_while_set_aside_return_open()
{
    plugins_->add("a.so", a_disk);
    plugins_->add("b.so", b_disk);
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    QTreeWidget& view = *explorer->view();
    QVERIFY(explorer->jump_to_path("sub/deep/", false));
    auto* deep = static_cast<lvi*>(view.selectedItems().value(0));
    QVERIFY(deep);
    QTreeWidgetItem* sub = deep->parent();
    QTreeWidgetItem* disk = sub->parent();
    view.collapseItem(sub); // as the user closes it

    QVERIFY(explorer->jump_to_path("target/", true));
    QVERIFY(deep->treeWidget() == nullptr);
    QCOMPARE(tree_faults(*explorer), QString());
    deep->setOpen(true); // as an operation's posted call opens it
    QCOMPARE(deep->childCount(), 1);
    QCOMPARE(tree_faults(*explorer), QString());

    // Back in the list (a_disk leads to the target, so b_disk stays as it was).
    QVERIFY(explorer->jump_to_path("target/x", false));
    QCOMPARE(deep->treeWidget(), &view);
    QVERIFY(disk->isExpanded());
    QVERIFY(!sub->isExpanded());
    QVERIFY(deep->isExpanded());
    QCOMPARE(tree_faults(*explorer), QString());
}

void tst_row_state::select_at_a_set_aside_row_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QStringList>("shown_selected"); // after selecting the set-aside row
    QTest::addColumn<bool>("kept_after_x");          // the set-aside row's, once x is selected

    QTest::newRow("single selection replaces") << false << QStringList() << false;
    QTest::newRow("extended selection adds") << true << QStringList{"1. x"} << true;
}

// The row returns selected when it is back in the list (see tst_root_view); here, what the
// selection does meanwhile.
void tst_row_state::select_at_a_set_aside_row()
{
    QFETCH(bool, multi);
    QFETCH(QStringList, shown_selected);
    QFETCH(bool, kept_after_x);
    plugins_->add("a.so", a_disk);
    plugins_->add("b.so", b_disk);
    widget_impl* explorer = make_explorer(multi);
    QVERIFY(explorer);
    QTreeWidget& view = *explorer->view();
    lvi* deep = set_deep_aside(*explorer);
    QVERIFY(deep);
    QVERIFY(explorer->select_at(0, 5000));
    QCOMPARE(selected_names(view), QStringList{"1. x"});

    QVERIFY(explorer->select_at(0, 1005));
    QCOMPARE(selected_names(view), shown_selected);
    QCOMPARE(tree_faults(*explorer), QString());
    QVERIFY(deep->keeps_selection());

    view.clearSelection();
    QVERIFY(explorer->select_at(0, 5000));
    QCOMPARE(deep->keeps_selection(), kept_after_x);
    QCOMPARE(tree_faults(*explorer), QString());
}

void tst_row_state::gone_row_leaves_the_extent_index()
{
    // A plug-in whose extents fail when they are walked a second time.
    plugins_->add("fickle.so", R"(
item disk
  folder
  item fickle
    pattern fickle
    extent 0 0 1000 10
    extent 1 0 0 10
    on extents_again throw "walked again"
)");
    widget_impl* explorer = make_explorer();
    QVERIFY(explorer);
    QVERIFY(explorer->jump_to_path("fickle", false));
    QVERIFY(explorer->select_at(0, 1000));
    QVERIFY(explorer->select_at(1, 5));
    QCOMPARE(tree_faults(*explorer), QString());

    explorer->reset(); // the row goes
    QCOMPARE(tree_faults(*explorer), QString());
    QVERIFY(!explorer->select_at(0, 1000));
    QVERIFY(!explorer->select_at(1, 5));
    window_.reset();
    QCOMPARE(plugins_->unreleased(), QString());
}

QTEST_MAIN(tst_row_state)
#include "tst_row_state.moc"
