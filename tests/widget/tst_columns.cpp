// The widths of the explorer's columns as a user meets them: a long name gets room but leaves Size
// and Modified in view, the room follows the window, the Name column narrows again when the
// long name is no longer shown, and a width the user sets holds until a reset. An explorer made
// through create_widget over a copy of the fixture plug-in, in a window on the screen.
#include "../support/explorer_fixture.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/widget_impl.h"

#include <QHeaderView>
#include <QtTest>

namespace {

const QString long_name = QString(300, QLatin1Char('n')) + ".txt";

// "long/" holds a file with a 300-character name, "short/" one with a short name, "deep/" one
// seven folders down.
QString description()
{
    return QStringLiteral(R"(
item disk
  folder
  item long
    folder
    pattern long/
    item %1
      size 123456789
      modified 2011-01-01T00:00:00Z
  item deep
    folder
    pattern deep/
    item a
      folder
      pattern a/
      item b
        folder
        pattern b/
        item c
          folder
          pattern c/
          item d
            folder
            pattern d/
            item e
              folder
              pattern e/
              item f
                folder
                pattern f/
                item leaf.txt
                  pattern leaf.txt
                  size 1
                  modified 2011-01-01T00:00:00Z
  item short
    folder
    pattern short/
    item s.txt
      pattern s.txt
      size 1
      modified 2011-01-01T00:00:00Z
)")
        .arg(long_name);
}

// What the texts of column need, as the view measures them.
int texts_width(const QTreeWidget& view, int column)
{
    const QAbstractItemView& rows = view;
    return rows.sizeHintForColumn(column);
}

// Whether column lies inside the viewport, at least as wide as its texts need.
bool fully_visible(const QTreeWidget& view, int column)
{
    const QHeaderView& header = *view.header();
    const int left = header.sectionViewportPosition(column);
    const int width = header.sectionSize(column);
    return left >= 0 && left + width <= view.viewport()->width()
           && width >= texts_width(view, column);
}

enum class change { collapse, reset, jump, enter };

} // namespace

Q_DECLARE_METATYPE(change)

class tst_columns : public explorer_fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void long_name_leaves_size_and_modified_in_view();
    void name_narrows_when_the_long_name_goes_data();
    void name_narrows_when_the_long_name_goes();
    void width_set_by_the_user_holds_until_reset_data();
    void width_set_by_the_user_holds_until_reset();
    void deep_rows_keep_their_names_in_a_narrow_view();

private:
    // Opens disk and long/, as the user does with the arrows; false when disk has no rows.
    [[nodiscard]] bool open_long();
    QTreeWidget& view() const { return *explorer_->view(); }
    int name_width() const { return view().columnWidth(name_column); }
};

void tst_columns::init()
{
    start();
    plugins_->add(QStringLiteral("disk.so"), description());
    QVERIFY(make_explorer());
    QVERIFY(show_window(640, 400));
}

void tst_columns::cleanup()
{
    finish();
}

bool tst_columns::open_long()
{
    QTreeWidgetItem* disk = view().topLevelItem(0);
    if (!disk)
        return false;
    view().expandItem(disk);
    for (int i = 0; i < disk->childCount(); ++i)
        if (disk->child(i)->text(name_column).endsWith("long"))
            view().expandItem(disk->child(i));
    return disk->childCount() > 0;
}

void tst_columns::long_name_leaves_size_and_modified_in_view()
{
    const int before = name_width();
    QVERIFY(open_long());
    QVERIFY(name_width() > before);
    QVERIFY(name_width() < texts_width(view(), name_column)); // elided
    QVERIFY(fully_visible(view(), size_column));
    QVERIFY(fully_visible(view(), modified_column));

    window_->resize(420, 400);
    QTRY_VERIFY(fully_visible(view(), modified_column));
    QVERIFY(fully_visible(view(), size_column));

    // With room for everything the name is shown whole.
    window_->resize(3000, 400);
    QTRY_COMPARE(name_width(), texts_width(view(), name_column));
    QVERIFY(fully_visible(view(), modified_column));
}

// However deep the rows and narrow the view, a name shows beside its indentation and icon.
void tst_columns::deep_rows_keep_their_names_in_a_narrow_view()
{
    window_->resize(330, 400);
    QTreeWidgetItem* row = view().topLevelItem(0);
    QVERIFY(row);
    view().expandItem(row);
    for (const char* name : {"deep", "a", "b", "c", "d", "e", "f"}) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < row->childCount() && !next; ++i)
            if (row->child(i)->text(name_column).endsWith(QLatin1String(name)))
                next = row->child(i);
        QVERIFY2(next, name);
        view().expandItem(next);
        row = next;
    }
    QTreeWidgetItem* leaf = row->child(0);
    QVERIFY(leaf);
    view().scrollToItem(leaf);
    QTRY_VERIFY(view().visualItemRect(leaf).isValid());
    const int text_left = view().visualItemRect(leaf).left() + view().iconSize().width();
    const int name_right = view().header()->sectionViewportPosition(name_column) + name_width();
    const int needed = view().fontMetrics().horizontalAdvance(leaf->text(name_column));
    QVERIFY2(name_right - text_left >= needed,
             qPrintable(QString("%1 px for a name of %2 px").arg(name_right - text_left).arg(needed)));
}

void tst_columns::name_narrows_when_the_long_name_goes_data()
{
    QTest::addColumn<change>("how");
    QTest::newRow("its folder closes") << change::collapse;
    QTest::newRow("reset") << change::reset;
    QTest::newRow("jump to another folder") << change::jump;
    QTest::newRow("another folder entered") << change::enter;
}

void tst_columns::name_narrows_when_the_long_name_goes()
{
    QFETCH(change, how);
    QVERIFY(open_long());
    const int wide = name_width();
    switch (how) {
    case change::collapse:
        view().collapseItem(view().topLevelItem(0)->child(0));
        break;
    case change::reset:
        explorer_->reset();
        QCOMPARE(tree_faults(*explorer_), QString());
        break;
    case change::jump:
        QVERIFY(explorer_->jump_to_path("short/s.txt", false));
        QCOMPARE(tree_faults(*explorer_), QString());
        break;
    case change::enter:
        QVERIFY(explorer_->jump_to_path("short/", true));
        QCOMPARE(tree_faults(*explorer_), QString());
        break;
    }
    QVERIFY2(name_width() < wide / 2, qPrintable(QString::number(name_width())));
    QVERIFY(name_width() >= texts_width(view(), name_column));
}

void tst_columns::width_set_by_the_user_holds_until_reset_data()
{
    QTest::addColumn<bool>("dragged"); // or restored by the host from the last run
    QTest::newRow("dragged") << true;
    QTest::newRow("restored by the host") << false;
}

void tst_columns::width_set_by_the_user_holds_until_reset()
{
    QFETCH(bool, dragged);
    QHeaderView& header = *view().header();
    const int chosen = name_width() + 80;
    if (dragged) {
        const int edge = header.sectionViewportPosition(name_column) + name_width() - 1;
        const int middle = header.height() / 2;
        QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
        QTest::mouseMove(header.viewport(), QPoint(edge + 40, middle));
        QTest::mouseMove(header.viewport(), QPoint(edge + 80, middle));
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge + 80, middle));
    } else {
        QTreeWidget last_run;
        last_run.setColumnCount(3);
        last_run.setColumnWidth(name_column, chosen);
        header.restoreState(last_run.header()->saveState());
    }
    QCOMPARE(name_width(), chosen);

    QVERIFY(open_long());
    QCOMPARE(name_width(), chosen);
    view().collapseItem(view().topLevelItem(0)->child(0));
    QCOMPARE(name_width(), chosen);

    explorer_->reset();
    QCOMPARE(tree_faults(*explorer_), QString());
    QVERIFY(name_width() < chosen);
}

QTEST_MAIN(tst_columns)
#include "tst_columns.moc"
