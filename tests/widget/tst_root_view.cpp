// The root view over rows of items held in memory: what the rows show again when they return to
// the list, in the list's order.
#include "memory_items.h"
#include "qv/widget/rows/extent_index.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/view/root_view.h"
#include "tree_text.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

namespace {

lvi* child_named(const QTreeWidgetItem& parent, const QString& name)
{
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.child(i)->text(0).endsWith(name))
            return static_cast<lvi*>(parent.child(i));
    return nullptr;
}

item_spec plain(item_spec spec)
{
    spec.flags = qv::flag_plain_name;
    return spec;
}

} // namespace

class tst_root_view : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rows_return_as_they_were_left();
    void rows_set_aside_follow_a_new_sort();
    void arrows_only_where_a_shown_row_opens_data();
    void arrows_only_where_a_shown_row_opens();

private:
    lvi& add_top(const item_spec& spec);

    QTreeWidget* view_ = nullptr;
    extent_index index_;
};

void tst_root_view::init()
{
    view_ = new QTreeWidget;
    view_->setColumnCount(3);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->header()->setSortIndicator(0, Qt::AscendingOrder);
}

void tst_root_view::cleanup()
{
    delete view_;
    QCOMPARE(memory_items_alive(), 0);
}

lvi& tst_root_view::add_top(const item_spec& spec)
{
    auto* row = new lvi(owned_item(make_item(spec)), &index_, nullptr);
    view_->addTopLevelItem(row);
    return *row;
}

void tst_root_view::rows_return_as_they_were_left()
{
    // a/shown holds the rows that the root view shows; b/kept/{zeta, alpha} stays aside.
    lvi& a = add_top(folder_spec("a", {folder_spec("shown", {folder_spec("c", {file_spec("g")})})}));
    lvi& b = add_top(folder_spec(
        "b", {folder_spec("kept", {plain(folder_spec("zeta", {file_spec("u")})),
                                   plain(folder_spec("alpha"))})}));
    a.setOpen(true);
    b.setOpen(true);
    lvi* shown = child_named(a, "shown");
    lvi* kept = child_named(b, "kept");
    QVERIFY(shown && kept);
    shown->setOpen(true);

    root_view root;
    {
        root_view nothing_shown; // restoring what was never set aside changes nothing
        nothing_shown.restore_root(*view_);
        QCOMPARE(view_->topLevelItemCount(), 2);
    }
    root.show_as_root(*view_, *shown);
    QCOMPARE(view_->topLevelItemCount(), 1);
    view_->topLevelItem(0)->setSelected(true); // lost when it leaves the list

    // Set aside: read, opened and selected there; Qt cannot show any of it meanwhile.
    kept->setOpen(true);
    lvi* zeta = child_named(*kept, "zeta");
    QVERIFY(zeta);
    zeta->setOpen(true);
    root.keep_selection(*zeta);
    QVERIFY(!zeta->isSelected());
    static_cast<lvi*>(view_->topLevelItem(0))->setOpen(true); // c, while shown

    root.restore_root(*view_);
    QVERIFY(!root.active());
    QCOMPARE(view_->topLevelItemCount(), 2);
    QCOMPARE(shown->childCount(), 1);
    const QList<QTreeWidgetItem*> open_rows{&a, &b, shown->child(0), kept, zeta};
    for (const QTreeWidgetItem* row : open_rows)
        QVERIFY2(row->isExpanded(), qPrintable(row->text(0)));
    QCOMPARE(view_->selectedItems(), QList<QTreeWidgetItem*>{zeta});
    QVERIFY(!zeta->keeps_selection());
    // Read while aside, the children were not sorted; back in the list they are.
    QCOMPARE(child_names(*kept), (QStringList{"alpha", "zeta"}));
}

void tst_root_view::rows_set_aside_follow_a_new_sort()
{
    lvi& x = add_top(folder_spec("x", {plain(file_spec("m")), plain(file_spec("n"))}));
    lvi& y = add_top(folder_spec("y", {folder_spec("s", {file_spec("t")})}));
    x.setOpen(true);
    y.setOpen(true);
    root_view root;
    root.show_as_root(*view_, *static_cast<lvi*>(y.child(0)));
    view_->sortItems(0, Qt::DescendingOrder); // a click on the header reaches the shown rows only

    root.restore_root(*view_);
    QCOMPARE(view_->topLevelItem(0), &y);
    QCOMPARE(child_names(x), (QStringList{"n", "m"}));
}

void tst_root_view::arrows_only_where_a_shown_row_opens_data()
{
    QTest::addColumn<QList<item_spec>>("shown");
    QTest::addColumn<bool>("saved");     // the list's root decoration before
    QTest::addColumn<bool>("decorated"); // while the rows are shown

    QTest::newRow("files only") << QList<item_spec>{file_spec("a"), file_spec("b")} << true
                                << false;
    QTest::newRow("a folder among files")
        << QList<item_spec>{file_spec("a"), folder_spec("b")} << true << true;
    QTest::newRow("nothing inside") << QList<item_spec>{} << true << false;
    QTest::newRow("a folder, no decoration before") << QList<item_spec>{folder_spec("b")} << false
                                                    << true;
}

void tst_root_view::arrows_only_where_a_shown_row_opens()
{
    QFETCH(QList<item_spec>, shown);
    QFETCH(bool, saved);
    QFETCH(bool, decorated);
    view_->setRootIsDecorated(saved);
    lvi& target = add_top(folder_spec("target", shown));
    target.setOpen(true);

    root_view root;
    root.show_as_root(*view_, target);
    QCOMPARE(view_->rootIsDecorated(), decorated);
    root.restore_root(*view_);
    QCOMPARE(view_->rootIsDecorated(), saved);
}

QTEST_MAIN(tst_root_view)
#include "tst_root_view.moc"
