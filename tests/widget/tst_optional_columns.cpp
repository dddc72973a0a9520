// The optional columns of the explorer's tree over the real plug-ins: hidden until the host shows
// them, read from the items only for the columns shown or sorted by, and sorted by their values,
// in a local folder whose times touch set and in an ext4 image whose created times, owners, modes
// and change times debugfs set and whose inode numbers debugfs tells.
#include "../operations/common/explorer_helpers.h"
#include "../recording_sink.h"
#include "../support/real_plugins.h"

#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(timeout_ms)
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << program << arguments << process.readAllStandardError();
    if (output)
        *output = process.readAllStandardOutput();
    return ok;
}

bool bash(const QString& folder, const QString& commands)
{
    return run("bash", {"-c", "set -e; cd \"$0\"; " + commands, folder});
}

QStringList shown_titles(const QTreeWidget& view)
{
    QStringList titles;
    for (int column = 0; column < view.columnCount(); ++column) {
        if (!view.isColumnHidden(column))
            titles << view.headerItem()->text(column);
    }
    return titles;
}

// The names of the rows under parent (the top level for null) that are in names, in the
// tree's order.
QStringList order_of(const QTreeWidget& view, QTreeWidgetItem* parent, const QStringList& names)
{
    QStringList order;
    const int count = parent ? parent->childCount() : view.topLevelItemCount();
    for (int index = 0; index < count; ++index) {
        const QTreeWidgetItem* row = parent ? parent->child(index) : view.topLevelItem(index);
        const QString name = static_cast<const lvi*>(row)->item_name();
        if (names.contains(name))
            order << name;
    }
    return order;
}

QStringList reversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace

class tst_optional_columns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hidden_until_the_host_shows_them();
    void rows_read_only_what_is_shown_or_sorted_by();
    void rows_sort_by_the_values_data();
    void rows_sort_by_the_values();
    void cells_show_what_the_file_system_keeps();

private:
    // The rows of the folder at path, opened: their parent row; null when the jump fails.
    lvi* open_folder(const QString& path);
    // The inode numbers debugfs lists for the image's root, by name.
    QHash<QString, QString> image_inodes();

    QTemporaryDir work_;
    QString folder_; // a.txt, b.txt, c.txt with their times set by touch
    QString image_;  // ext4 holding x, y, z with their fields set by debugfs
    recording_sink sink_;
    std::unique_ptr<QWidget> window_;
    widget_impl* explorer_ = nullptr;
};

void tst_optional_columns::initTestCase()
{
    QVERIFY(work_.isValid());
    QVERIFY(lay_out_plugins({LOCALFS_PLUGIN, DISK_PLUGIN}));
    folder_ = work_.filePath("files/sorted");
    // By name a b c; by modified time b c a; by access time c a b.
    QVERIFY(bash(work_.path(),
                 "mkdir -p files/sorted files/later; for f in a b c; do printf $f > files/sorted/$f.txt;"
                 " done; printf d > files/later/d.txt;"
                 "touch -m -d '2003-01-01 UTC' files/sorted/a.txt;"
                 "touch -m -d '2001-01-01 UTC' files/sorted/b.txt;"
                 "touch -m -d '2002-01-01 UTC' files/sorted/c.txt;"
                 "touch -a -d '2012-01-01 00:00:00.5 UTC' files/sorted/a.txt;"
                 "touch -a -d '2012-01-01 00:00:00.7 UTC' files/sorted/b.txt;"
                 "touch -a -d '2012-01-01 00:00:00.2 UTC' files/sorted/c.txt"));
    image_ = work_.filePath("ext4.img");
    // By created time y z x, by owner x z y, by mode y x z, by change time z x y.
    QVERIFY(bash(work_.path(),
                 "mkdir tree; for f in z x y; do printf $f > tree/$f; done;"
                 "mke2fs -q -t ext4 -d tree ext4.img 16M;"
                 "set_field() { debugfs -w -R \"set_inode_field /$1 $2 $3\" ext4.img; };"
                 "set_field x crtime 20150101000000; set_field y crtime 20050101000000;"
                 "set_field z crtime 20100101000000;"
                 "set_field x uid 10; set_field y uid 30; set_field z uid 20; set_field z gid 7;"
                 "set_field x mode 0100644; set_field y mode 0100600; set_field z mode 0100755;"
                 "set_field x ctime 20120101000000; set_field y ctime 20130101000000;"
                 "set_field z ctime 20110101000000"));
}

void tst_optional_columns::init()
{
    window_ = std::make_unique<QWidget>();
    sink_.calls.clear();
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), true, &sink_));
    QVERIFY(explorer_);
    window_->show();
}

void tst_optional_columns::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << sink_.text();
    window_.reset();
    explorer_ = nullptr;
}

lvi* tst_optional_columns::open_folder(const QString& path)
{
    if (!explorer_->jump_to_path(path.toUtf8().constData(), false))
        return nullptr;
    auto* row = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
    if (row)
        row->setOpen(true);
    return row;
}

QHash<QString, QString> tst_optional_columns::image_inodes()
{
    QByteArray listing;
    if (!run("debugfs", {"-R", "ls -l /", image_}, &listing))
        return {};
    QHash<QString, QString> inodes;
    for (const QByteArray& line : listing.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() > 2)
            inodes.insert(QString::fromUtf8(words.last()), QString::fromUtf8(words.first()));
    }
    return inodes;
}

void tst_optional_columns::hidden_until_the_host_shows_them()
{
    QTreeWidget& view = *explorer_->view();
    const QStringList always{"Name", "Size", "Modified"};
    QCOMPARE(shown_titles(view), always);
    QCOMPARE(explorer_->shown_columns(), 0u);

    explorer_->set_shown_columns(qv::column_owner | qv::column_accessed);
    QCOMPARE(shown_titles(view), always + QStringList({"Accessed", "Owner"}));
    QCOMPARE(explorer_->shown_columns(), qv::column_owner | qv::column_accessed);
    explorer_->set_shown_columns(qv::all_optional_columns);
    QCOMPARE(shown_titles(view),
             always + QStringList({"Accessed", "Changed", "Created", "Mode", "Owner", "ID"}));
    explorer_->set_shown_columns(0);
    QCOMPARE(shown_titles(view), always);
}

// A hidden column costs no call of the plug-in; rows read later read what is shown, and a sort
// by a hidden column (a host restoring the sort of an earlier run) reads that column first.
void tst_optional_columns::rows_read_only_what_is_shown_or_sorted_by()
{
    lvi* sorted = open_folder(folder_);
    QVERIFY(sorted);
    QCOMPARE(sorted->childCount(), 3);
    const auto reads = [](const QTreeWidgetItem* row) {
        const entry_attributes* read = static_cast<const lvi*>(row)->attributes();
        return read ? read->read_columns() : 0u;
    };
    for (int index = 0; index < sorted->childCount(); ++index)
        QCOMPARE(reads(sorted->child(index)), 0u);

    explorer_->set_shown_columns(qv::column_owner);
    for (int index = 0; index < sorted->childCount(); ++index)
        QCOMPARE(reads(sorted->child(index)), qv::column_owner);
    lvi* later = open_folder(work_.filePath("files/later"));
    QVERIFY(later);
    QCOMPARE(later->childCount(), 1);
    QCOMPARE(reads(later->child(0)), qv::column_owner);
    QVERIFY(!later->child(0)->text(owner_column).isEmpty());

    explorer_->view()->header()->setSortIndicator(accessed_column, Qt::AscendingOrder);
    sorted = open_folder(folder_);
    QVERIFY(sorted);
    QCOMPARE(sorted->childCount(), 3);
    QCOMPARE(reads(sorted->child(0)), qv::column_owner | qv::column_accessed);
    QCOMPARE(order_of(*explorer_->view(), sorted, {"a.txt", "b.txt", "c.txt"}),
             (QStringList{"c.txt", "a.txt", "b.txt"}));
}

void tst_optional_columns::rows_sort_by_the_values_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending"); // empty: in the order of the inode numbers
    QTest::newRow("folder by modified") << false << int(modified_column)
                                        << QStringList{"b.txt", "c.txt", "a.txt"};
    QTest::newRow("folder by accessed, apart in nanoseconds")
        << false << int(accessed_column) << QStringList{"c.txt", "a.txt", "b.txt"};
    QTest::newRow("image by created") << true << int(created_column)
                                      << QStringList{"y", "z", "x"};
    QTest::newRow("image by owner") << true << int(owner_column) << QStringList{"x", "z", "y"};
    QTest::newRow("image by mode") << true << int(mode_column) << QStringList{"y", "x", "z"};
    QTest::newRow("image by changed") << true << int(changed_column)
                                      << QStringList{"z", "x", "y"};
    QTest::newRow("image by ID") << true << int(id_column) << QStringList{};
}

void tst_optional_columns::rows_sort_by_the_values()
{
    QFETCH(bool, image);
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    if (ascending.isEmpty()) {
        const QHash<QString, QString> inodes = image_inodes();
        ascending = QStringList{"x", "y", "z"};
        std::sort(ascending.begin(), ascending.end(), [&](const QString& a, const QString& b) {
            return inodes.value(a).toULongLong() < inodes.value(b).toULongLong();
        });
    }
    explorer_->set_shown_columns(qv::all_optional_columns);
    QTreeWidgetItem* parent = nullptr;
    if (image)
        QVERIFY(explorer_->jump_to_path(image_.toUtf8().constData(), true));
    else
        QVERIFY(parent = open_folder(folder_));
    QTreeWidget& view = *explorer_->view();
    QHeaderView& header = *view.header();
    // As a click on the header does.
    header.setSortIndicator(column, Qt::AscendingOrder);
    QCOMPARE(order_of(view, parent, ascending), ascending);
    header.setSortIndicator(column, Qt::DescendingOrder);
    QCOMPARE(order_of(view, parent, ascending), reversed(ascending));
}

void tst_optional_columns::cells_show_what_the_file_system_keeps()
{
    explorer_->set_shown_columns(qv::all_optional_columns);
    QVERIFY(explorer_->jump_to_path(image_.toUtf8().constData(), true));
    const QHash<QString, QString> inodes = image_inodes();
    QTreeWidget& view = *explorer_->view();
    lvi* z = nullptr;
    for (int index = 0; index < view.topLevelItemCount(); ++index) {
        auto* row = static_cast<lvi*>(view.topLevelItem(index));
        QCOMPARE(row->text(id_column), inodes.value(row->item_name()));
        if (row->item_name() == "z")
            z = row;
    }
    QVERIFY(z);
    QCOMPARE(z->text(owner_column), QString("20:7"));
    QCOMPARE(z->text(mode_column), QString("-rwxr-xr-x"));
    QVERIFY(!z->text(created_column).isEmpty());
}

QTEST_MAIN(tst_optional_columns)
#include "tst_optional_columns.moc"
