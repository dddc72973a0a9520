// FAT short names with bytes above 0x7E, which mtools writes in code page 850 without a long
// name: the disk image plug-in names them as mcopy extracts them, where The Sleuth Kit shows '^'.
#include "../common/disk_kit.h"
#include "../common/local_file_info.h"

#include <qv/item.h>

#include <QDirIterator>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The paths of the items below items, without TSK's virtual files; the enumerator is released.
void list(qv::enumerator<qv::item>* items, const QString& above, QStringList& paths)
{
    while (qv::item* item = items ? items->next() : nullptr) {
        const QString path = above + QString::fromUtf8(item->name());
        if (!path.startsWith('$'))
            paths << path;
        if (item->is_folder())
            list(item->children(), path + '/', paths);
        item->destroy();
    }
    if (items)
        items->destroy();
}

} // namespace

class tst_fat_oem_names : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void names_are_those_mcopy_extracts_data();
    void names_are_those_mcopy_extracts();

private:
    QTemporaryDir work_;
    QLibrary library_;
    qv_open_fn open_ = nullptr;
    quiet_callbacks callbacks_;
};

void tst_fat_oem_names::initTestCase()
{
    // mtools reads and writes names in the locale's character set.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("MTOOLS_SKIP_CHECK", "1");
    QVERIFY(work_.isValid());
    library_.setFileName(DISK_PLUGIN);
    QVERIFY2(library_.load(), qPrintable(library_.errorString()));
    open_ = reinterpret_cast<qv_open_fn>(library_.resolve("open"));
    QVERIFY(open_);
}

void tst_fat_oem_names::names_are_those_mcopy_extracts_data()
{
    QTest::addColumn<QString>("fat");   // the mkfs.vfat option -F
    QTest::addColumn<QString>("size");  // in KiB, one that mkfs.vfat accepts for that FAT
    QTest::addColumn<QStringList>("names");  // made in this order; a trailing "/" makes a folder
    const QStringList names = {"ünïcödé", "ÄBC.TXT", "café.txt", "Ärger.txt", "ÉTÉ/",
                               "ÉTÉ/ñ.txt", "plain.txt", "x^y.txt"};
    QTest::newRow("FAT12") << "12" << "4000" << names;
    QTest::newRow("FAT16") << "16" << "16384" << names;
    QTest::newRow("FAT32") << "32" << "40000" << names;
}

void tst_fat_oem_names::names_are_those_mcopy_extracts()
{
    QFETCH(QString, fat);
    QFETCH(QString, size);
    QFETCH(QStringList, names);
    const QString image = work_.filePath("names-" + fat + ".img");
    const QString source = work_.filePath("content.txt");
    QFile content(source);
    QVERIFY(content.open(QIODevice::WriteOnly) && content.write("x") == 1);
    content.close();
    QFile::remove(image);
    QVERIFY(disk_kit::run("mkfs.vfat", {"-F", fat, "-C", image, size}));
    for (const QString& name : names) {
        if (name.endsWith('/'))
            QVERIFY(disk_kit::run("mmd", {"-i", image, "::" + name.chopped(1)}));
        else
            QVERIFY(disk_kit::run("mcopy", {"-i", image, source, "::" + name}));
    }
    const QString extracted = work_.filePath("extracted-" + fat);
    QDir(extracted).removeRecursively();
    QVERIFY(QDir().mkpath(extracted));
    QVERIFY(disk_kit::run("mcopy", {"-s", "-n", "-i", image, "::*", extracted}));
    QStringList expected;
    QDirIterator it(extracted, QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        expected << QDir(extracted).relativeFilePath(it.next());
    QVERIFY(expected.contains("ÜnÏcÖdÉ"));

    local_file_info info(image);
    QStringList paths;
    list(open_(&info, &callbacks_), QString(), paths);
    expected.sort();
    paths.sort();
    QCOMPARE(paths, expected);
}

QTEST_MAIN(tst_fat_oem_names)
#include "tst_fat_oem_names.moc"
