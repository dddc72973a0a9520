// Image containers in a real explorer beside the local files and archive plug-ins: an EWF set,
// a VHDX and a qcow2 made from a partitioned raw image are entered as a user enters them, also
// from inside a zip and a tar, and their partitions exported and compared with what mcopy and
// debugfs extract from the raw image, times included.
#include "../../../operations/common/explorer_helpers.h"
#include "../../../operations/common/clean_export.h"
#include "../../../operations/common/modal_answerer.h"
#include "../../../recording_sink.h"
#include "../common/disk_kit.h"

#include <QTemporaryDir>
#include <QtTest>

using disk_kit::kind;

namespace {

lvi* local_row(QTreeWidget* view, const QString& path)
{
    auto* row = static_cast<lvi*>(view->topLevelItem(0));
    for (const QString& name : path.split('/', Qt::SkipEmptyParts)) {
        row->setOpen(true);
        row = row ? child_named(row, name) : nullptr;
        if (!row)
            return nullptr;
    }
    return row;
}

lvi* partition_row(QTreeWidgetItem* parent, const QString& number)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0).startsWith(number + ' '))
            return static_cast<lvi*>(parent->child(i));
    }
    return nullptr;
}

QList<lvi*> children_of(QTreeWidgetItem* parent)
{
    QList<lvi*> rows;
    for (int i = 0; i < parent->childCount(); ++i)
        rows << static_cast<lvi*>(parent->child(i));
    return rows;
}

// Deleted entries are not extracted by the tools.
const QStringList not_compared = {" \\(deleted\\)$"};

} // namespace

class tst_container_explorer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void partitions_export_as_the_tools_extract_them_data();
    void partitions_export_as_the_tools_extract_them();
    void containers_open_inside_archives_data();
    void containers_open_inside_archives();

private:
    lvi* enter(lvi* row);
    QString export_rows(const QList<lvi*>& rows, const QString& name);
    // What the tools extract from the raw image's file system of kind at offset.
    QMap<QString, QString> extracted(const QString& image, kind k, unsigned long long offset);
    bool make(const QString& script, const QString& folder);

    QTemporaryDir work_;
    QString tree_;
    QString raw_;  // a GPT disk: FAT at partition 1, ext4 at partition 2
    QString fat_;  // a FAT image alone
    recording_sink sink_;
    std::unique_ptr<QWidget> window_;
    widget_impl* explorer_ = nullptr;
};

void tst_container_explorer::initTestCase()
{
    QVERIFY(work_.isValid());
    const QString plugins = QCoreApplication::applicationDirPath() + "/plugins";
    QDir(plugins).removeRecursively();
    QVERIFY(QDir().mkpath(plugins));
    QVERIFY(QFile::copy(LOCALFS_PLUGIN, plugins + "/localfs.so"));
    QVERIFY(QFile::copy(DISK_PLUGIN, plugins + "/disk.so"));
    QVERIFY(QFile::copy(ARCHIVE_PLUGIN, plugins + "/archive.so"));
    tree_ = work_.filePath("tree");
    QVERIFY(disk_kit::make_tree(tree_));
    raw_ = work_.filePath("disk.img");
    fat_ = work_.filePath("fat.img");
    QVERIFY(disk_kit::make_image(kind::gpt, tree_, raw_));
    QVERIFY(disk_kit::make_image(kind::fat, tree_, fat_));
}

void tst_container_explorer::init()
{
    window_ = std::make_unique<QWidget>();
    sink_.calls.clear();
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), false, &sink_));
    QVERIFY(explorer_);
}

void tst_container_explorer::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << sink_.text();
    window_.reset();
    explorer_ = nullptr;
}

lvi* tst_container_explorer::enter(lvi* row)
{
    if (!row)
        return nullptr;
    emit explorer_->view()->itemDoubleClicked(row, 0);
    return operation_ended(*explorer_) ? row : nullptr;
}

QString tst_container_explorer::export_rows(const QList<lvi*>& rows, const QString& name)
{
    const QString destination = work_.filePath(name);
    return export_cleanly(*explorer_, rows, destination, timeout_ms) ? destination : QString();
}

QMap<QString, QString> tst_container_explorer::extracted(const QString& image, kind k,
                                                         unsigned long long offset)
{
    const QString reference = work_.filePath("reference");
    QDir(reference).removeRecursively();
    if (!disk_kit::extract(k, image, offset, reference))
        return {};
    return disk_kit::files_of(reference, not_compared);
}

bool tst_container_explorer::make(const QString& script, const QString& folder)
{
    QDir(folder).removeRecursively();
    return QDir().mkpath(folder) &&
           disk_kit::run("sh", {"-c", "set -e; " + script, folder, raw_, fat_});
}

void tst_container_explorer::partitions_export_as_the_tools_extract_them_data()
{
    QTest::addColumn<QString>("script");  // "$0": the folder, "$1": the raw image
    QTest::addColumn<QString>("opened");
    QTest::newRow("EWF set") << "ewfacquire -u -q -t \"$0/disk\" -S 1MiB -c none \"$1\" >/dev/null"
                             << "disk.E01";
    QTest::newRow("VHDX") << "qemu-img convert -f raw -O vhdx \"$1\" \"$0/disk.vhdx\""
                          << "disk.vhdx";
    QTest::newRow("qcow2") << "qemu-img convert -f raw -O qcow2 \"$1\" \"$0/disk.qcow2\""
                           << "disk.qcow2";
}

void tst_container_explorer::partitions_export_as_the_tools_extract_them()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    const QString folder = work_.filePath("container");
    QVERIFY(make(script, folder));
    lvi* entered = enter(local_row(explorer_->view(), folder + '/' + opened));
    QVERIFY(entered);
    QVERIFY2(entered->childCount() > 0, "the container was not opened");
    const struct {
        QString number;
        kind file_system;
        unsigned long long offset;
    } partitions[] = {{"1", kind::fat, disk_kit::fat_partition_offset},
                      {"2", kind::ext4, disk_kit::ext4_partition_offset}};
    for (const auto& partition : partitions) {
        lvi* row = partition_row(entered, partition.number);
        QVERIFY(row);
        const QString exported = export_rows({row}, "exported");
        QVERIFY(!exported.isEmpty());
        const auto expected = extracted(raw_, partition.file_system, partition.offset);
        QVERIFY(expected.contains("sub/deeper/c.txt"));
        QCOMPARE(disk_kit::files_of(exported + '/' + row->text(0), not_compared), expected);
    }
}

void tst_container_explorer::containers_open_inside_archives_data()
{
    QTest::addColumn<QString>("script");  // "$0": the folder, "$2": the FAT image
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("member");
    QTest::newRow("EWF in a zip")
        << "ewfacquire -u -q -t \"$0/fat\" -c fast \"$2\" >/dev/null; cd \"$0\"; zip -q in.zip fat.E01"
        << "in.zip" << "fat.E01";
    QTest::newRow("qcow2 in a tar")
        << "qemu-img convert -f raw -O qcow2 \"$2\" \"$0/fat.qcow2\"; cd \"$0\"; "
           "tar -cf in.tar fat.qcow2"
        << "in.tar" << "fat.qcow2";
}

void tst_container_explorer::containers_open_inside_archives()
{
    QFETCH(QString, script);
    QFETCH(QString, archive);
    QFETCH(QString, member);
    const QString folder = work_.filePath("archived");
    QVERIFY(make(script, folder));
    QVERIFY(QFile::remove(folder + '/' + member));
    lvi* outer = enter(local_row(explorer_->view(), folder + '/' + archive));
    QVERIFY(outer);
    lvi* image = enter(child_named(outer, member));
    QVERIFY2(image && image->childCount() > 0, "the container in the archive was not opened");
    const QString exported = export_rows(children_of(image), "exported");
    QVERIFY(!exported.isEmpty());
    const auto expected = extracted(fat_, kind::fat, 0);
    QVERIFY(expected.contains("sub/deeper/c.txt"));
    QCOMPARE(disk_kit::files_of(exported, not_compared), expected);
}

QTEST_MAIN(tst_container_explorer)
#include "tst_container_explorer.moc"
