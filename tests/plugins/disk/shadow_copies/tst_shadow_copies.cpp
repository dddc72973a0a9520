// The shadow copy stores of an NTFS volume, in a real explorer beside the local files plug-in:
// one folder per store beside the live files, named by its creation time and identifier as
// vshadowinfo reports them, holding the store's files as they were (which The Sleuth Kit alone
// reads as zeros), exported with their bytes and found again by their position. The image was
// made on Windows: the older store holds syslog, the newer another_file and syslog.gz; the
// older syslog is what the live syslog.gz holds compressed.
#include "../common/disk_explorer_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

unsigned int space_of(lvi& row, unsigned long long* start)
{
    qv::extents* extents = row.item().extents();
    unsigned int key = 0, aux = 0;
    unsigned long long length = 0;
    if (extents && extents->count() > 0)
        extents->get(0, &key, &aux, start, &length);
    qv::delete_destroyable()(extents);
    return key;
}

// The names of the rows under parent that a user put there: without NTFS's own files, "System
// Volume Information" and the shadow copies.
QStringList user_files(QTreeWidgetItem* parent)
{
    QStringList names;
    for (const lvi* row : children_of(parent)) {
        const QString name = row->text(0);
        if (!name.startsWith('$') && name != "System Volume Information" &&
            !name.startsWith("Shadow copy "))
            names << name;
    }
    names.sort();
    return names;
}

// What a shell command prints, byte for byte; empty, with a warning, when it fails.
QByteArray bytes_of(const QString& command, const QString& argument)
{
    QProcess process;
    process.start("sh", {"-c", command, argument});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning().noquote() << command << "failed:" << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

class tst_shadow_copies : public disk_explorer_fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stores_show_beside_the_live_files();
    void a_store_holds_its_files_as_they_were_data();
    void a_store_holds_its_files_as_they_were();
    void a_file_in_a_store_is_found_at_its_position_data();
    void a_file_in_a_store_is_found_at_its_position();

private:
    // The row of store index (0 the older) of the image at path, entered, and opened; in its
    // first partition when partitioned. Null when missing.
    lvi* entered_store(int index, const QString& path, bool partitioned = false);
    // The shadow copies' row names that vshadowinfo's report gives, oldest first.
    QStringList store_names_of_the_tool() const;

    QString image_;   // the qcow2 image, as it came from Windows
    QString raw_;     // its disk as a raw image, for the tools
    QString partitioned_;  // the same volume as the first partition of an MBR disk
    QString report_;  // what vshadowinfo says of it
};

void tst_shadow_copies::initTestCase()
{
    start({LOCALFS_PLUGIN, DISK_PLUGIN});
    image_ = work_.filePath("shadow-copies.qcow2");
    raw_ = work_.filePath("shadow-copies.raw");
    QVERIFY(disk_kit::run("sh", {"-c", "gunzip -c \"$0\" > \"$1\"", SHADOW_COPIES_IMAGE, image_}));
    QVERIFY(disk_kit::run("qemu-img", {"convert", "-f", "qcow2", "-O", "raw", image_, raw_}));
    report_ = disk_kit::output_of("vshadowinfo", {raw_});
    partitioned_ = work_.filePath("partitioned.img");
    QVERIFY(disk_kit::run(
        "sh", {"-c",
               "truncate -s 1026M \"$1\"; printf 'label: dos\\nstart=2048, type=7\\n' | "
               "sfdisk -q \"$1\"; dd if=\"$0\" of=\"$1\" bs=1M seek=1 conv=sparse,notrunc "
               "status=none",
               raw_, partitioned_}));
    QCOMPARE(store_names_of_the_tool().size(), 2);
}

void tst_shadow_copies::init()
{
    open_explorer();
}

void tst_shadow_copies::cleanup()
{
    close_explorer();
}

QStringList tst_shadow_copies::store_names_of_the_tool() const
{
    // "Identifier : 600f0b69-...", then "Creation time : Dec 03, 2013 06:35:09.736378700 UTC".
    static const QRegularExpression store(R"(\tIdentifier\s*: ([0-9a-f-]{36})\n(?:.*\n)*?)"
                                          R"(\tCreation time\s*: (\w{3} \d\d, \d{4} [\d:]{8}))");
    QStringList names;
    for (const QRegularExpressionMatch& found : store.globalMatch(report_)) {
        const QLocale c = QLocale::c();
        const QString time = c.toString(
            c.toDateTime(found.captured(2), "MMM dd, yyyy HH:mm:ss"), "yyyy-MM-dd HH:mm:ss");
        names << QString("Shadow copy %1 UTC (%2)").arg(time, found.captured(1));
    }
    return names;
}

lvi* tst_shadow_copies::entered_store(int index, const QString& path, bool partitioned)
{
    lvi* volume = enter(path);
    if (volume && partitioned) {
        volume = partition_row(volume, "1");
        if (volume)
            volume->setOpen(true);
    }
    if (!volume)
        return nullptr;
    lvi* store = child_named(volume, store_names_of_the_tool().value(index));
    if (store)
        store->setOpen(true);
    return store;
}

// The live files stay as they are; each store is a folder named by its creation time in UTC,
// which is also its time, in every zone.
void tst_shadow_copies::stores_show_beside_the_live_files()
{
    lvi* entered = enter(image_);
    QVERIFY(entered);
    QCOMPARE(user_files(entered), QStringList({"another_file", "password.txt", "syslog.gz"}));
    QStringList stores;
    for (const lvi* row : children_of(entered)) {
        if (row->text(0).startsWith("Shadow copy "))
            stores << row->text(0);
    }
    stores.sort();
    QCOMPARE(stores, store_names_of_the_tool());
    for (const QString& name : stores) {
        lvi* store = child_named(entered, name);
        QVERIFY(store->is_folder());
        const QString time = name.section(' ', 2, 3);
        QCOMPARE(QString::fromUtf8(store->item().modified()).left(19),
                 QString(time).replace(' ', 'T'));
    }
}

void tst_shadow_copies::a_store_holds_its_files_as_they_were_data()
{
    QTest::addColumn<int>("store");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reference");  // a shell command given the raw disk as "$0"
    const QString live = "icat \"$0\" $(ifind -n %1 \"$0\")";
    QTest::newRow("older store, syslog")
        << 0 << QStringList({"syslog"}) << "syslog" << live.arg("/syslog.gz") + " | gunzip -c";
    QTest::newRow("newer store, syslog.gz")
        << 1 << QStringList({"another_file", "syslog.gz"}) << "syslog.gz"
        << live.arg("/syslog.gz");
    QTest::newRow("newer store, another_file")
        << 1 << QStringList({"another_file", "syslog.gz"}) << "another_file"
        << live.arg("/another_file");
}

void tst_shadow_copies::a_store_holds_its_files_as_they_were()
{
    QFETCH(int, store);
    QFETCH(QStringList, files);
    QFETCH(QString, file);
    QFETCH(QString, reference);
    lvi* folder = entered_store(store, image_);
    QVERIFY(folder);
    QCOMPARE(user_files(folder), files);
    lvi* row = child_named(folder, file);
    QVERIFY(row);
    const QString exported = export_rows({row}, QString("store-%1-%2").arg(store).arg(file));
    QVERIFY(!exported.isEmpty());
    QFile copy(exported + '/' + file);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray expected = bytes_of(reference, raw_);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(copy.readAll(), expected);
}

void tst_shadow_copies::a_file_in_a_store_is_found_at_its_position_data()
{
    QTest::addColumn<bool>("partitioned");
    QTest::newRow("volume filling the image") << false;
    QTest::newRow("volume in a partition") << true;
}

// The file's data lies in a space of the store's own. There the plug-in finds a file in a folder
// that is not open yet, in an explorer that has not seen it: the store's own folders lead to it.
void tst_shadow_copies::a_file_in_a_store_is_found_at_its_position()
{
    QFETCH(bool, partitioned);
    const QString path = partitioned ? partitioned_ : image_;
    const QStringList deep = {"$Extend", "$RmMetadata", "$TxfLog", "$TxfLog.blf"};
    lvi* row = entered_store(0, path, partitioned);
    for (const QString& name : deep) {
        QVERIFY2(row, qPrintable(name));
        row->setOpen(true);
        row = child_named(row, name);
    }
    QVERIFY(row);
    unsigned long long start = 0;
    QVERIFY(space_of(*row, &start) != 0);

    close_explorer();
    open_explorer();
    lvi* folder = entered_store(0, path, partitioned);
    QVERIFY(folder);
    unsigned long long ignored = 0;
    const unsigned int space = space_of(*child_named(folder, "syslog"), &ignored);
    QVERIFY(space != 0);
    QVERIFY(space != space_of(*child_named(folder->parent(), "syslog.gz"), &ignored));
    QVERIFY(explorer_->select_at(space, start + 1000));
    const QList<QTreeWidgetItem*> selected = explorer_->view()->selectedItems();
    QCOMPARE(selected.size(), 1);
    QStringList names;
    for (const QTreeWidgetItem* at = selected.first(); at != folder && at; at = at->parent())
        names.prepend(at->text(0));
    QCOMPARE(names, deep);
}

QTEST_MAIN(tst_shadow_copies)
#include "tst_shadow_copies.moc"
