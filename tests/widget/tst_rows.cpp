// The tree rows over items held in memory: names, cells, sorting, lazy reading, icons, extents
// and the path matcher.
#include "../recording_sink.h"
#include "memory_items.h"
#include "qv/widget/rows/extent_index.h"
#include "qv/widget/rows/icon_cache.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/view/path_matcher.h"
#include "tree_text.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

// Gives files named f0 up to f(count - 1). The names count from 0 and the rows' ordinals from 1,
// so f0 is shown as "1. f0".
QList<item_spec> numbered_files(int count)
{
    QList<item_spec> files;
    for (int i = 0; i < count; ++i)
        files << file_spec(QByteArray("f" + QByteArray::number(i)).constData());
    return files;
}

// Makes the locale named the default one until the guard goes.
auto default_locale(const QString& name)
{
    // The guard captures this copy by value, since it is used after the function has returned. A
    // caller must keep the guard in a named variable; a discarded one would put the old locale
    // back at once.
    const QLocale before;
    QLocale::setDefault(QLocale(name));
    return qScopeGuard([before] { QLocale::setDefault(before); });
}

} // namespace

// Each test builds its rows in a fresh tree widget, while the index and the sink are members that
// serve all tests. Rows hold pointers to both, so the rows must go before them, which cleanup()
// sees to.
class tst_rows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each row of a data table too, so no row of a table
    // sees the tree of the one before.
    void init();
    void cleanup();

    // Qt Test finds a table by the suffix _data on the test's own name; renaming one of the pair
    // without the other leaves the test without its data.
    void ordinal_prefixes_data();
    void ordinal_prefixes();
    void plain_name_flag_keeps_numbering();
    void children_are_read_once_until_cleared();
    void failures_while_reading_children();
    void read_failures_stay_on_the_row_data();
    void read_failures_stay_on_the_row();
    void size_and_time_cells();
    void sort_rules_data();
    void sort_rules();
    void name_order_follows_the_locale_data();
    void name_order_follows_the_locale();
    void numbered_names_keep_the_delivery_order_data();
    void numbered_names_keep_the_delivery_order();
    void named_icons_are_read_once();
    void icons_that_fail();
    void extents_are_registered_until_the_row_goes();
    void path_matching_data();
    void path_matching();

private:
    // A top-level folder row in view_ with the given children.
    lvi& add_folder(QList<item_spec> children, const char* name = "top");
    // The names of top's children once it opens with the list sorted by column in order, and
    // again after the list is sorted anew by the rows' own comparison.
    std::pair<QStringList, QStringList> names_when_opened(lvi& top, int column, int order);

    QTreeWidget* view_ = nullptr;
    extent_index index_;
    recording_sink sink_;
};

void tst_rows::init()
{
    view_ = new QTreeWidget;
    view_->setColumnCount(3);
    // Opening a row sorts its new children by the column and order that the header shows, so the
    // tests need a known start here.
    view_->header()->setSortIndicator(0, Qt::AscendingOrder);
    sink_.calls.clear();
}

void tst_rows::cleanup()
{
    // The widget owns its rows, and the rows own their items, so the count below can only reach
    // zero once the widget is gone.
    delete view_;
    // Every object that the rows obtained has been released exactly once.
    QCOMPARE(memory_items_alive(), 0);
}

// The row joins the list before it is returned, because Qt keeps a row's expanded state in its
// view. The widget owns the row, so the reference holds until cleanup(). The children stay unread
// until the test opens the row.
lvi& tst_rows::add_folder(QList<item_spec> children, const char* name)
{
    auto* row = new lvi(owned_item(make_item(folder_spec(name, children))),
                        &index_, &sink_);
    view_->addTopLevelItem(row);
    return *row;
}

// Compares two ways to the same order: the sort done while the children are read, and the sort of
// the whole list through the rows' comparison. top must still be unread, or the first list would
// not show what opening does. The order is an int because the data tables carry it as one.
std::pair<QStringList, QStringList> tst_rows::names_when_opened(lvi& top, int column, int order)
{
    // Must come before the row opens, since opening takes the column and order from the header.
    view_->header()->setSortIndicator(column, Qt::SortOrder(order));
    top.setOpen(true);
    // Taken before the list is sorted again, which would hide a wrong order left by the opening.
    const QStringList opened = child_names(top);
    view_->sortItems(column, Qt::SortOrder(order));
    return {opened, child_names(top)};
}

void tst_rows::ordinal_prefixes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The ordinals are as wide as the number of children needs: 9 gives one digit, 12 gives two
    // and 100 gives three, with zeros in front of the smaller ones.
    QTest::newRow("nine") << 9 << "1. f0" << "9. f8";
    QTest::newRow("twelve") << 12 << "01. f0" << "12. f11";
    QTest::newRow("one hundred") << 100 << "001. f0" << "100. f99";
}

void tst_rows::ordinal_prefixes()
{
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    lvi& top = add_folder(numbered_files(count));
    top.setOpen(true);
    const QStringList names = child_names(top);
    // Checked first, because first() and last() must not be called on an empty list.
    QCOMPARE(names.size(), count);
    // The prefixes follow the order of delivery, so sorting by name keeps it.
    QCOMPARE(names.first(), first);
    QCOMPARE(names.last(), last);
}

void tst_rows::plain_name_flag_keeps_numbering()
{
    item_spec b = file_spec("B");
    b.flags = qv::flag_plain_name;
    lvi& top = add_folder({file_spec("A"), b, file_spec("C")});
    top.setOpen(true);
    // B shows no number but still uses up ordinal 2, so C is "3. C"; the plain name then sorts
    // behind the numbered ones.
    QCOMPARE(child_names(top), (QStringList{"1. A", "3. C", "B"}));
}

void tst_rows::children_are_read_once_until_cleared()
{
    lvi& top = add_folder({file_spec("a")});
    // The counter runs on from test to test, so only the difference from this value means
    // anything.
    const int calls = memory_children_calls();
    QVERIFY(top.children_unread());
    QCOMPARE(top.childCount(), 0); // making a row reads nothing

    top.setOpen(true);
    top.setOpen(false);
    top.setOpen(true);
    QCOMPARE(memory_children_calls(), calls + 1);
    QVERIFY(top.isExpanded());
    QCOMPARE(top.childCount(), 1);

    // Clearing closes the row and makes it unread again, so the next opening asks the item a
    // second time: calls + 2 in all.
    top.clear_children();
    QVERIFY(!top.isExpanded());
    QCOMPARE(top.childCount(), 0);
    top.setOpen(true);
    QCOMPARE(memory_children_calls(), calls + 2);
    QCOMPARE(top.childCount(), 1);

    // An empty list still makes the row expandable.
    lvi& empty = add_folder({}, "empty");
    empty.setOpen(true);
    QVERIFY(empty.is_expandable());
    QCOMPARE(empty.childCount(), 0);
}

void tst_rows::failures_while_reading_children()
{
    // A malformed time costs only its own cell: the row is there without a time, its siblings
    // after it too, and one trace says why.
    lvi& bad_time = add_folder({file_spec("a", 1, "2010-05-17T10:20:30Z"),
                                file_spec("b", 1, "2010-05-17 10:20:30Z"), file_spec("c")});
    // The time of b has a space where RFC 3339 as read here wants a T; c has no time at all, which
    // is no failure and leaves no trace.
    bad_time.setOpen(true);
    QCOMPARE(child_names(bad_time), (QStringList{"1. a", "2. b", "3. c"}));
    QVERIFY(!bad_time.child(0)->text(modified_column).isEmpty());
    QCOMPARE(bad_time.child(1)->text(modified_column), QString());
    QCOMPARE(sink_.calls.size(), 1);
    // Only the place and the end of the trace are compared, so what stands between them may change
    // without breaking the test.
    QVERIFY(sink_.calls[0].contains("qv/widget/lvi.cpp("));
    QVERIFY(sink_.calls[0].endsWith("time is not RFC3339 compliant\n"));

    // An enumerator that throws: the items it gave before are shown.
    sink_.calls.clear();
    item_spec failing = folder_spec("failing", numbered_files(3));
    // The list throws after two of its three files, so f0 and f1 become rows and f2 does not. The
    // row is made by hand because add_folder() takes only children and a name.
    failing.fail_after = 2;
    auto* row = new lvi(owned_item(make_item(failing)), &index_, &sink_);
    view_->addTopLevelItem(row);
    row->setOpen(true);
    QCOMPARE(row->childCount(), 2);
    QCOMPARE(sink_.calls.size(), 1);
    QVERIFY(sink_.calls[0].endsWith("enumeration failed\n"));

    // No children at all: "qv pointer is null", the row opens empty and stays read.
    sink_.calls.clear();
    auto* file = new lvi(owned_item(make_item(file_spec("file"))), &index_,
                         &sink_);
    view_->addTopLevelItem(file);
    file->setOpen(true);
    QCOMPARE(sink_.calls.size(), 1);
    QVERIFY(sink_.calls[0].endsWith("qv pointer is null\n"));
    // A failed read counts as a read, so opening the row again does not repeat the failure.
    QVERIFY(!file->children_unread());
    QVERIFY(!file->is_expandable()); // it can still be entered
}

void tst_rows::read_failures_stay_on_the_row_data()
{
    QTest::addColumn<QByteArray>("case_name");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no list of children") << QByteArray("file") << 0
                                         << "no plug-in lists its contents";
    QTest::newRow("list that fails") << QByteArray("failing") << 0 << "enumeration failed";
    // The rows made before a failure are what the user sees; the log says the rest.
    QTest::newRow("failure after a row") << QByteArray("failing after one") << 1 << "";
    // "never" cannot be read as a time, but that costs only the cell: both rows are made and the
    // parent keeps no reason.
    QTest::newRow("a time not accepted") << QByteArray("bad time") << 2 << "";
    QTest::newRow("empty list") << QByteArray("empty") << 0 << "";
}

void tst_rows::read_failures_stay_on_the_row()
{
    QFETCH(QByteArray, case_name);
    QFETCH(int, rows);
    QFETCH(QString, reason);

    // Starts as a folder of two files, which the case then changes: fail_after 0 throws before the
    // first row, 1 after f0. A case name added to the table but not to this chain would silently
    // test the unchanged folder.
    item_spec spec = folder_spec(case_name.constData(), numbered_files(2));
    if (case_name == "file")
        spec = file_spec("file");
    else if (case_name == "failing")
        spec.fail_after = 0;
    else if (case_name == "failing after one")
        spec.fail_after = 1;
    else if (case_name == "bad time")
        spec.children = {file_spec("a", 1, "2010-05-17T10:20:30Z"), file_spec("b", 1, "never")};
    else if (case_name == "empty")
        spec.children = QList<item_spec>();
    auto* row = new lvi(owned_item(make_item(spec)), &index_, &sink_);
    view_->addTopLevelItem(row);
    // Read before the row opens, because a failed read changes the colour and the end of the test
    // needs the old one.
    const QVariant normal_colour = row->data(name_column, Qt::ForegroundRole);

    row->setOpen(true);
    QCOMPARE(row->childCount(), rows);
    QCOMPARE(row->read_failure(), reason);
    if (reason.isEmpty()) {
        // An invalid QVariant means that the row sets no tool tip, which is stricter than an empty
        // text.
        QCOMPARE(row->data(name_column, Qt::ToolTipRole), QVariant());
        return;
    }
    QCOMPARE(row->data(name_column, Qt::ToolTipRole).toString(), "Cannot be read: " + reason);
    QVERIFY(row->data(name_column, Qt::ForegroundRole) != normal_colour);

    // Clearing the children takes back the reason, the tool tip and the colour together, so a row
    // about to be read anew shows nothing of the earlier failure.
    row->clear_children();
    QVERIFY(row->read_failure().isEmpty());
    QCOMPARE(row->data(name_column, Qt::ToolTipRole), QVariant());
    QCOMPARE(row->data(name_column, Qt::ForegroundRole), normal_colour);
}

void tst_rows::size_and_time_cells()
{
    item_spec sized = file_spec("sized", 10, "2010-05-17T10:20:30Z");
    item_spec unsized = file_spec("unsized", qv::no_size);
    item_spec top_spec = folder_spec("top", {sized, unsized});
    // Given a size on purpose, so that the empty size cell below comes from the row's place at the
    // top level and not from a missing value.
    top_spec.size = 1234;
    auto* top = new lvi(owned_item(make_item(top_spec)), &index_, &sink_);
    view_->addTopLevelItem(top);
    top->setOpen(true);

    QCOMPARE(top->text(1), QString()); // a top-level row never shows a size
    QCOMPARE(top->childCount(), 2);
    const QTreeWidgetItem* a = top->child(0);
    const QTreeWidgetItem* b = top->child(1);
    QVERIFY(!a->text(1).isEmpty());
    // Looks for the digits only, which leaves the rest of the cell's format open.
    QVERIFY(a->text(1).contains("10"));
    QCOMPARE(b->text(1), QString());
    QVERIFY(!a->text(2).isEmpty());
    QCOMPARE(b->text(2), QString());
    // The mask drops other alignment flags, such as a vertical one, that the cell may carry as
    // well.
    QCOMPARE(a->data(1, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
             Qt::AlignRight);
}

void tst_rows::sort_rules_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");

    // Children: folder "z" (no size, no time), files "a" (size 5, 2011), "b" (no size, 2009),
    // "c" (size 1, no time); shown with their ordinals 1 to 4.
    QTest::newRow("name ascending: folders first")
        << 0 << int(Qt::AscendingOrder) << QStringList{"1. z", "2. a", "3. b", "4. c"};
    QTest::newRow("name descending: folders last")
        << 0 << int(Qt::DescendingOrder) << QStringList{"4. c", "3. b", "2. a", "1. z"};
    // c has 1 and a has 5; z and b have no size and come after both, with the folder z ahead of b.
    QTest::newRow("size: no size is the largest")
        << 1 << int(Qt::AscendingOrder) << QStringList{"4. c", "2. a", "1. z", "3. b"};
    // z and c have no time and come first, then b of 2009 and a of 2011.
    QTest::newRow("time: no time first")
        << 2 << int(Qt::AscendingOrder) << QStringList{"1. z", "4. c", "3. b", "2. a"};
}

void tst_rows::sort_rules()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, expected);

    item_spec z = folder_spec("z");
    item_spec a = file_spec("a", 5, "2011-01-01T00:00:00Z");
    item_spec b = file_spec("b", qv::no_size, "2009-01-01T00:00:00Z");
    item_spec c = file_spec("c", 1);
    lvi& top = add_folder({z, a, b, c});
    // Sorting the whole list again by the same rule changes nothing.
    const auto [opened, sorted_again] = names_when_opened(top, column, order);
    QCOMPARE(opened, expected);
    QCOMPARE(sorted_again, expected);
}

void tst_rows::name_order_follows_the_locale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    // Behind the folder, German order ignores case and puts Ä next to a: apfel, Äpfel, Birne,
    // zebra.
    QTest::newRow("German") << "de_DE" << int(Qt::AscendingOrder)
                            << QStringList{"Zelt", "apfel", "Äpfel", "Birne", "zebra"};
    QTest::newRow("German, descending") << "de_DE" << int(Qt::DescendingOrder)
                                        << QStringList{"zebra", "Birne", "Äpfel", "apfel", "Zelt"};
    // Behind the folder, the first letters decide by their code: B is 66, a is 97, z is 122 and Ä
    // is 196.
    QTest::newRow("C: code points") << "C" << int(Qt::AscendingOrder)
                                    << QStringList{"Zelt", "Birne", "apfel", "zebra", "Äpfel"};
}

// Plain names, so that the ordinals do not decide; the folder Zelt comes first (or last).
void tst_rows::name_order_follows_the_locale()
{
    QFETCH(QString, locale);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    // Has to be in force before the row opens, as opening already sorts, and has to last until the
    // second sort is done.
    const auto restore = default_locale(locale);
    QList<item_spec> children;
    // Delivered in an order that is right in neither locale, so rows left unsorted would fail the
    // test.
    for (const char* name : {"zebra", "Äpfel", "Birne", "apfel"}) {
        children << file_spec(name);
        children.last().flags = qv::flag_plain_name;
    }
    children << folder_spec("Zelt");
    children.last().flags = qv::flag_plain_name;
    lvi& top = add_folder(children);
    // The rows' own comparison agrees.
    const auto [opened, sorted_again] = names_when_opened(top, name_column, order);
    QCOMPARE(opened, expected);
    QCOMPARE(sorted_again, expected);
}

void tst_rows::numbered_names_keep_the_delivery_order_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("order");
    // Both locales expect the same order, since the ordinals decide before the letters do; the
    // table therefore has no column for the expected names.
    for (const char* locale : {"de_DE", "C"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, ascending").arg(locale)))
            << locale << int(Qt::AscendingOrder);
        QTest::newRow(qPrintable(QStringLiteral("%1, descending").arg(locale)))
            << locale << int(Qt::DescendingOrder);
    }
}

// Eleven rows, so that the ordinals have two digits, named against their delivery order; the
// folder, delivered last, comes first (or last), and the files keep their delivery order.
void tst_rows::numbered_names_keep_the_delivery_order()
{
    QFETCH(QString, locale);
    QFETCH(int, order);
    const auto restore = default_locale(locale);
    QList<item_spec> children;
    for (const char* name : {"k", "J", "i", "Ä", "g", "f", "e", "d", "C", "b"})
        children << file_spec(name);
    children << folder_spec("Zelt");
    lvi& top = add_folder(children);
    const auto [opened, sorted_again] = names_when_opened(top, name_column, order);
    // The folder leads although its ordinal is 11. The leading zeros matter: compared as plain
    // text, "10. b" would come before "2. J".
    QStringList expected{"11. Zelt", "01. k", "02. J", "03. i", "04. Ä", "05. g",
                         "06. f",    "07. e", "08. d", "09. C", "10. b"};
    if (order == Qt::DescendingOrder)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(opened, expected);
    // The rows' own comparison agrees.
    QCOMPARE(sorted_again, expected);
}

void tst_rows::named_icons_are_read_once()
{
    // Named icons are files of the application's icons folder.
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/icons");
    // The file must exist before any row opens, because opening the parent is what loads the
    // icons.
    QPixmap image(4, 4);
    image.fill(Qt::blue);
    QVERIFY(image.save(QCoreApplication::applicationDirPath() + "/icons/test-icon.png"));

    item_spec one = file_spec("one");
    one.has_icon = true;
    one.icon_name = "test-icon.png";
    item_spec two = one;
    two.name = "two";
    lvi& top = add_folder({one, two});
    // Taken after the rows are made and before they open. The count runs on between tests, so the
    // name of the icon should stay unique to this one: an earlier load could leave nothing to
    // count.
    const int loads = icon_file_loads();
    top.setOpen(true);
    lvi& other = add_folder({one}, "other");
    other.setOpen(true);

    // Three rows under two parents use the icon, yet the file is read once, so the rows of
    // different parents share the pixmap.
    QCOMPARE(icon_file_loads(), loads + 1);
    QCOMPARE(top.childCount(), 2);
    QCOMPARE(other.childCount(), 1);
    // Copies of a QPixmap keep its cache key, while a second load from the file would get a new
    // one; equal keys below thus show that the pixmap is shared.
    const QPixmap first = top.child(0)->data(0, Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!first.isNull());
    QCOMPARE(top.child(1)->data(0, Qt::DecorationRole).value<QPixmap>().cacheKey(),
             first.cacheKey());
    QCOMPARE(other.child(0)->data(0, Qt::DecorationRole).value<QPixmap>().cacheKey(),
             first.cacheKey());
}

void tst_rows::icons_that_fail()
{
    item_spec missing = file_spec("missing");
    missing.has_icon = true;
    missing.icon_name = "no-such-icon.png";
    item_spec empty_data = file_spec("empty data");
    // An icon with neither a name nor data: the row is made without a decoration.
    empty_data.has_icon = true;
    item_spec good_data = file_spec("good data");
    good_data.has_icon = true;
    {
        // Writes straight into the item's icon data. The block ends the buffer, which only points
        // to that array, before the item is copied into the list.
        QBuffer png(&good_data.icon_data);
        png.open(QIODevice::WriteOnly);
        QPixmap pixel(1, 1);
        pixel.fill(Qt::red);
        pixel.save(&png, "PNG");
    }
    lvi& top = add_folder({missing, missing, empty_data, good_data});
    const int loads = icon_file_loads();
    top.setOpen(true);

    // A missing file is tried again for each row and gives no icon.
    QCOMPARE(icon_file_loads(), loads + 2);
    QCOMPARE(top.childCount(), 4);
    QVERIFY(top.child(0)->data(0, Qt::DecorationRole).isNull());
    QVERIFY(top.child(2)->data(0, Qt::DecorationRole).isNull());
    QVERIFY(!top.child(3)->data(0, Qt::DecorationRole).value<QPixmap>().isNull());
}

void tst_rows::extents_are_registered_until_the_row_goes()
{
    item_spec big = file_spec("big");
    // An extent is a space, a start and a length: this one covers 1000 to 9999 of space 0.
    big.extents = {{0, 1000, 9000}};
    item_spec inner = file_spec("inner");
    // Its first extent, 2000 to 2009 of space 0, lies inside that of big, so position 2005 belongs
    // to both and must lead to inner. Its second one repeats big's numbers in space 1, which must
    // not clash.
    inner.extents = {{0, 2000, 10}, {1, 1000, 9000}};
    item_spec same = file_spec("same");
    same.extents = {{0, 1000, 9000}};
    item_spec top_spec = folder_spec("top", {big, inner, same});
    top_spec.extents = {{7, 0, 100}};
    auto* top = new lvi(owned_item(make_item(top_spec)), &index_, &sink_);
    view_->addTopLevelItem(top);
    QCOMPARE(index_.find(7, 50), nullptr); // top-level rows register nothing
    top->setOpen(true);

    // Finds rows by the end of their text, because the ordinal stands in front. The cast of
    // nullptr gives both returns the same type, which the lambda needs.
    auto row_named = [&](const QString& name) {
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->text(0).endsWith(name))
                return static_cast<lvi*>(top->child(i));
        return static_cast<lvi*>(nullptr);
    };
    QCOMPARE(index_.find(0, 1500), row_named("big")); // the first registration stays
    QCOMPARE(index_.find(0, 2005), row_named("inner"));
    QCOMPARE(index_.find(1, 1000), row_named("inner"));

    // The rows are deleted here, so an entry left in the index would point to a row that no longer
    // exists.
    top->clear_children();
    QCOMPARE(index_.find(0, 1500), nullptr);
    QCOMPARE(index_.find(0, 2005), nullptr);
    QCOMPARE(index_.find(1, 1000), nullptr);
}

void tst_rows::path_matching_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("target"); // empty: no row

    // Each level takes its part off the front of the path: "vol1/", then "docs/", and "a.txt" uses
    // up the rest.
    QTest::newRow("plain prefixes, any case") << "VOL1/Docs/a.txt" << "a.txt";
    QTest::newRow("folder on the way") << "vol1/docs/" << "docs";
    // The expression takes "12-" and leaves "x" for the children.
    QTest::newRow("expression consumes its match") << "12-x" << "x";
    QTest::newRow("expression must match at the start") << "a12-x" << "";
    // The folder "transparent" has no pattern, so it takes nothing from the path and its children
    // are tried with all of it.
    QTest::newRow("transparent level") << "deep" << "deep";
    // twin1 comes first, takes "twin/" and has no children; twin2, which holds the row, is not
    // tried after that.
    QTest::newRow("no backtracking") << "twin/second" << "";
    QTest::newRow("path not used up at a file") << "vol1/docs/a.txt/more" << "";
    // Expressions are passed over by their leading literal characters only where they cannot
    // match: none of these may be refused early.
    QTest::newRow("literal made optional") << "COLOR" << "optional";
    // The * allows the second z to be absent, so only one z is certain at the start.
    QTest::newRow("literal repeated") << "ztop" << "starred";
    QTest::newRow("alternation") << "alpha" << "either";
    QTest::newRow("escaped punctuation") << "p.q" << "escaped";
    QTest::newRow("escaped punctuation is no wildcard") << "pxq" << "";
    QTest::newRow("case-sensitive option") << "Exact" << "exact";
    QTest::newRow("case-sensitive option refuses") << "exact" << "";
    // U+212A, the Kelvin sign, equals k when case is ignored, so a check limited to ASCII letters
    // would refuse it too early.
    QTest::newRow("sign beyond ASCII matches k") << QString(QChar(0x212A)) + "elvin" << "kelvin";
}

void tst_rows::path_matching()
{
    QFETCH(QString, path);
    QFETCH(QString, target);

    // Works on a copy. Folders copy their children as well, so the items are built from the inside
    // out: a change to a after docs is made would not reach docs.
    auto with_pattern = [](item_spec spec, const char* pattern) {
        spec.pattern = pattern;
        return spec;
    };
    item_spec a = with_pattern(file_spec("a.txt"), "a.txt");
    item_spec docs = with_pattern(folder_spec("docs", {a}), "docs/");
    item_spec vol1 = with_pattern(folder_spec("vol1", {docs}), "vol1/");
    item_spec x = with_pattern(file_spec("x"), "x");
    item_spec numbered = with_pattern(folder_spec("numbered", {x}), "?RE?[0-9]+-");
    item_spec deep = with_pattern(file_spec("deep"), "deep");
    item_spec transparent = folder_spec("transparent", {deep});
    item_spec first_twin = with_pattern(folder_spec("twin1", {}), "twin/");
    item_spec second = with_pattern(file_spec("second"), "second");
    item_spec second_twin = with_pattern(folder_spec("twin2", {second}), "twin/");
    lvi& top = add_folder({vol1, numbered, transparent, first_twin, second_twin,
                           with_pattern(file_spec("optional"), "?RE?colou?r"),
                           with_pattern(file_spec("starred"), "?RE?zz*top"),
                           with_pattern(file_spec("either"), "?RE?beta|alpha"),
                           with_pattern(file_spec("escaped"), "?RE?p\\.q"),
                           with_pattern(file_spec("exact"), "?RE?(?-i)Exact"),
                           with_pattern(file_spec("kelvin"), "?RE?(?i)kelvin")});
    top.setOpen(true);

    // Rows below top are still unread; the callback opens those on the way, so that their children
    // exist when the rest of the path is matched.
    lvi* found = match_path(top, path, [](lvi& row) { row.setOpen(true); });
    if (target.isEmpty())
        QCOMPARE(found, nullptr);
    else
        QVERIFY(found && found->text(0).endsWith(target));
}

// Creates the application object before any test runs, which widgets and pixmaps need.
QTEST_MAIN(tst_rows)
#include "tst_rows.moc"
