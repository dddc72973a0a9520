// Image containers in a real explorer beside the local files and archive plug-ins: an EWF set,
// a VHDX and a qcow2 made from a partitioned raw image are entered as a user enters them, also
// from inside a zip and a tar (sets of several files too, found beside each other there), and
// their partitions exported and compared with what mcopy and debugfs extract from the raw image,
// times included; a file of an image in an archive is found by its offset in the image. A file
// exported from an EWF image while a preview of another file in it runs has the bytes that
// ewfexport and tsk_recover give. What each container records of itself reaches the explorer
// through the rows of its contents.
#include "../common/disk_explorer_fixture.h"
#include "../../../operations/common/modal_answerer.h"

#include <QCryptographicHash>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using disk_kit::kind;

namespace {

// Deleted entries are not extracted by the tools.
const QStringList not_compared = {" \\(deleted\\)$"};

// The facts as "name TAB value" lines.
QStringList fact_lines(const QList<qv::image_fact>& facts)
{
    QStringList lines;
    for (const qv::image_fact& fact : facts)
        lines << fact.name + '\t' + fact.value;
    return lines;
}

} // namespace

class tst_container_explorer : public disk_explorer_fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void partitions_export_as_the_tools_extract_them_data();
    void partitions_export_as_the_tools_extract_them();
    void containers_open_inside_archives_data();
    void containers_open_inside_archives();
    void export_beside_a_preview_reads_the_image_alone();
    void a_chunk_that_fails_its_checksum_is_left_out();
    void containers_say_what_they_record_data();
    void containers_say_what_they_record();
    void verify_image_from_the_menu_data();
    void verify_image_from_the_menu();

private:
    // What the tools extract from the raw image's file system of kind at offset.
    QMap<QString, QString> extracted(const QString& image, kind k, unsigned long long offset);
    bool make(const QString& script, const QString& folder);

    QString raw_;  // a GPT disk: FAT at partition 1, ext4 at partition 2
    QString fat_;  // a FAT image alone
};

namespace {

// The row at path below parent ("set/fat.E01"), its folders opened on the way.
lvi* row_below(lvi* parent, const QString& path)
{
    lvi* row = parent;
    for (const QString& name : path.split('/')) {
        row->setOpen(true);
        row = child_named(row, name);
        if (!row)
            return nullptr;
    }
    return row;
}

// The one storage space whose owner ends in name; 0 for none.
unsigned int space_of(widget_impl& explorer, const QString& name)
{
    for (const qv::storage_space& space : explorer.storage_spaces()) {
        if (space.owner.endsWith('/' + name))
            return space.number;
    }
    return 0;
}

} // namespace

void tst_container_explorer::initTestCase()
{
    start({LOCALFS_PLUGIN, DISK_PLUGIN, ARCHIVE_PLUGIN});
    if (QTest::currentTestFailed())
        return;
    raw_ = work_.filePath("disk.img");
    fat_ = work_.filePath("fat.img");
    QVERIFY(disk_kit::make_image(kind::gpt, tree_, raw_));
    QVERIFY(disk_kit::make_image(kind::fat, tree_, fat_));
}

void tst_container_explorer::init()
{
    open_explorer();
}

void tst_container_explorer::cleanup()
{
    close_explorer();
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
    lvi* entered = enter(folder + '/' + opened);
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
    // The sets: every file the image needs lies beside it in the archive, and nowhere else.
    QTest::newRow("EWF set in a zip")
        << "ewfacquire -u -q -t \"$0/fat\" -S 1MiB -c none \"$2\" >/dev/null; cd \"$0\"; "
           "test -f fat.E05; zip -q in.zip fat.E*"
        << "in.zip" << "fat.E01";
    QTest::newRow("split raw .000 in a tar folder")
        << "mkdir \"$0/set\"; split -b 5M -d -a 3 \"$2\" \"$0/set/fat.\"; cd \"$0\"; "
           "test -f set/fat.003; tar -cf in.tar set"
        << "in.tar" << "set/fat.000";
    QTest::newRow("split raw .001 in a gzipped tar")
        << "split -b 5M --numeric-suffixes=1 -a 3 \"$2\" \"$0/fat.\"; cd \"$0\"; "
           "test -f fat.004; tar -czf in.tgz fat.0*"
        << "in.tgz" << "fat.001";
    QTest::newRow("qcow2 over its backing file in a zip")
        << "cd \"$0\"; qemu-img convert -f raw -O qcow2 \"$2\" base.qcow2; "
           "qemu-img create -q -f qcow2 -b base.qcow2 -F qcow2 fat.qcow2; zip -q in.zip *.qcow2"
        << "in.zip" << "fat.qcow2";
    QTest::newRow("VMDK descriptor and its extents in a tar folder")
        << "mkdir \"$0/set\"; qemu-img convert -f raw -O vmdk -o subformat=twoGbMaxExtentFlat "
           "\"$2\" \"$0/set/fat.vmdk\"; cd \"$0\"; test -f set/fat-f001.vmdk; tar -cf in.tar set"
        << "in.tar" << "set/fat.vmdk";
}

// Only the archive stays in the folder: a set's files can be found nowhere but beside each
// other inside it. A file of the image is then selected by its offset in the image.
void tst_container_explorer::containers_open_inside_archives()
{
    QFETCH(QString, script);
    QFETCH(QString, archive);
    QFETCH(QString, member);
    const QString folder = work_.filePath("archived");
    QVERIFY(make(script, folder));
    for (const QFileInfo& made : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (made.fileName() != archive)
            QVERIFY(made.isDir() ? QDir(made.filePath()).removeRecursively() : QFile::remove(made.filePath()));
    }
    const modal_answerer no_questions;  // a file asked for is one not found beside
    lvi* outer = enter(folder + '/' + archive);
    QVERIFY(outer);
    lvi* image = enter(row_below(outer, member));
    QVERIFY2(image && image->childCount() > 0, "the container in the archive was not opened");
    const QString exported = export_rows(children_of(image), "exported");
    QVERIFY(!exported.isEmpty());
    const auto expected = extracted(fat_, kind::fat, 0);
    QVERIFY(expected.contains("sub/deeper/c.txt"));
    QCOMPARE(disk_kit::files_of(exported, not_compared), expected);

    const unsigned int space = space_of(*explorer_, member.section('/', -1));
    QVERIFY(space != 0);
    const disk_kit::runs runs =
        disk_kit::runs_of(fat_, 0, disk_kit::inode_of(fat_, 0, "/sub/deeper/c.txt"));
    QVERIFY(!runs.isEmpty());
    explorer_->view()->clearSelection();
    QVERIFY(explorer_->select_at(space, runs.first().first));
    const QList<QTreeWidgetItem*> selected = explorer_->view()->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(0), QString("c.txt"));
    QCOMPARE(selected.first()->parent()->parent()->parent(), image);
}

// The image libraries return wrong bytes when two threads read one opened image: the export
// that export_selection starts ends the preview of big.bin first, whose bytes then never come.
void tst_container_explorer::export_beside_a_preview_reads_the_image_alone()
{
    const QString folder = work_.filePath("preview");
    QVERIFY(make("ewfacquire -u -q -t \"$0/fat\" -c fast \"$2\" >/dev/null; "
                 "ewfexport -u -q -f raw -t \"$0/fat\" \"$0/fat.E01\" >/dev/null; "
                 "tsk_recover -a \"$0/fat.raw\" \"$0/recovered\" >/dev/null",
                 folder));
    lvi* image = enter(folder + "/fat.E01");
    QVERIFY(image);
    lvi* previewed = child_named(image, "big.bin");
    lvi* sub = child_named(image, "sub");
    QVERIFY(previewed && sub);
    sub->setOpen(true);
    lvi* exported = child_named(sub, "b.bin");
    QVERIFY(exported);
    QTreeWidget& view = *explorer_->view();
    view.setCurrentItem(previewed);
    QSignalSpy preview(explorer_, &widget_impl::preview_ready);
    QVERIFY(explorer_->start_preview(300000));
    view.setCurrentItem(exported);
    const QString destination = work_.filePath("beside_preview");
    QVERIFY(QDir().mkpath(destination));
    QTimer chooser;
    connect(&chooser, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->setDirectory(destination);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    chooser.start(10);

    QVERIFY(explorer_->export_selection());
    QVERIFY(operation_ended(*explorer_));
    chooser.stop();

    QFile written(destination + "/b.bin"), recovered(folder + "/recovered/sub/b.bin");
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(recovered.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes.size(), 100000);
    QVERIFY(bytes == recovered.readAll());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(preview.size(), 0);
}

// libewf reads a chunk whose checksum fails as zeros, without an error: the file in it is left
// out in words that say where the image is damaged, and the file beside it keeps its bytes.
void tst_container_explorer::a_chunk_that_fails_its_checksum_is_left_out()
{
    // Uncompressed, the E01 holds the media's chunks of 32 KiB in order, each followed by its
    // 4-byte checksum; one byte of b.bin's 150th sector is changed there, in a chunk that holds
    // none of its folder's entries.
    const QString folder = work_.filePath("checksum");
    QVERIFY(make("ewfacquire -u -q -t \"$0/fat\" -c none -b 64 \"$2\" >/dev/null; "
                 "inode=$(ifind -n sub/b.bin \"$2\"); "
                 "istat \"$2\" $inode | sed '1,/^Sectors:/d' | tr -s ' ' '\\n' | grep . | sed -n 150p "
                 ">\"$0/sector\"",
                 folder));
    QFile sector(folder + "/sector"), fat(fat_), e01(folder + "/fat.E01");
    QVERIFY(sector.open(QIODevice::ReadOnly) && fat.open(QIODevice::ReadOnly) &&
            e01.open(QIODevice::ReadWrite));
    const qint64 media_offset = sector.readAll().trimmed().toLongLong() * 512 + 100;
    QVERIFY(media_offset > 100);
    QByteArray image = e01.readAll();
    const qsizetype chunks_at = image.indexOf(fat.read(512));
    QVERIFY(chunks_at > 0);
    const qsizetype at = chunks_at + media_offset / 32768 * 32772 + media_offset % 32768;
    image[at] = static_cast<char>(~image[at]);
    QVERIFY(e01.seek(0) && e01.write(image) == image.size());
    e01.close();

    lvi* opened = enter(folder + "/fat.E01");
    QVERIFY(opened);
    lvi* sub = child_named(opened, "sub");
    lvi* sound = child_named(opened, "a.txt");
    QVERIFY(sub && sound);
    sub->setOpen(true);
    lvi* damaged = child_named(sub, "b.bin");
    QVERIFY(damaged);
    const QString destination = work_.filePath("checksum_export");
    QVERIFY(QDir().mkpath(destination));
    modal_answerer answerer;
    answerer.press_in_message_box("&Skip");
    answerer.press_in_message_box();
    explorer_->launch([&](cancel_token& c) { explorer_->export_items({damaged, sound}, destination, c); });
    QVERIFY(operation_ended(*explorer_));
    QVERIFY(!QFileInfo::exists(destination + "/b.bin"));
    QVERIFY(QTest::qWaitFor([&] { return answerer.finished(); }, timeout_ms));

    QFile written(destination + "/a.txt");
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("alpha\n"));
    const QString summary = answerer.seen.value(1);
    QVERIFY2(summary.contains(QRegularExpression("b\\.bin: .*the image is damaged at offset " +
                                                 QString::number(media_offset / 32768 * 32768))),
             qPrintable(answerer.seen.join("\n")));
}

void tst_container_explorer::containers_say_what_they_record_data()
{
    QTest::addColumn<QString>("script"); // "$0": the folder, "$1": the raw image
    QTest::addColumn<QString>("opened");
    // "name TAB value" lines that must be among the facts, or "name TAB" for a value that the
    // tools choose.
    QTest::addColumn<QStringList>("facts");
    QFile raw(raw_);
    QCryptographicHash md5(QCryptographicHash::Md5);
    QVERIFY(raw.open(QIODevice::ReadOnly) && md5.addData(&raw));
    const QString size = QString::number(raw.size());
    QTest::newRow("EWF")
        << "ewfacquire -u -q -t \"$0/disk\" -c none -C CASE-9 -e 'Bo Example' -N 'no notes' "
           "\"$1\" >/dev/null"
        << "disk.E01"
        << QStringList{"format\tEWF", "md5\t" + QString::fromLatin1(md5.result().toHex()),
                       "case_number\tCASE-9", "examiner_name\tBo Example", "notes\tno notes",
                       "acquiry_date\t", "media_size\t" + size};
    QTest::newRow("qcow2 on a backing file")
        << "qemu-img convert -f raw -O qcow2 \"$1\" \"$0/base.qcow2\"; cd \"$0\"; "
           "qemu-img create -q -f qcow2 -b base.qcow2 -F qcow2 top.qcow2"
        << "top.qcow2"
        << QStringList{"format\tQCOW", "format_version\t3", "backing_file\tbase.qcow2",
                       "media_size\t" + size};
    QTest::newRow("VHDX") << "qemu-img convert -f raw -O vhdx \"$1\" \"$0/disk.vhdx\""
                          << "disk.vhdx"
                          << QStringList{"format\tVHDX", "disk_type\tdynamic", "identifier\t"};
    QTest::newRow("VMDK") << "qemu-img convert -f raw -O vmdk \"$1\" \"$0/disk.vmdk\""
                          << "disk.vmdk"
                          << QStringList{"format\tVMDK", "disk_type\tmonolithicSparse",
                                         "content_identifier\t", "media_size\t" + size};
}

// The image's file row, a top-level row of its contents and a row below that all say the same.
void tst_container_explorer::containers_say_what_they_record()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QStringList, facts);
    const QString folder = work_.filePath("recorded");
    QVERIFY(make(script, folder));
    lvi* entered = enter(folder + '/' + opened);
    QVERIFY(entered);
    lvi* partition = partition_row(entered, "2");
    QVERIFY(partition);
    partition->setOpen(true);
    QVERIFY(partition->childCount() > 0);
    QTreeWidget& view = *explorer_->view();
    view.setCurrentItem(entered);
    const QStringList said = fact_lines(explorer_->current_image_facts());
    for (const QString& fact : facts) {
        const bool given = fact.endsWith('\t')
            ? std::any_of(said.begin(), said.end(), [&](const QString& line) {
                  return line.startsWith(fact) && line.size() > fact.size();
              })
            : said.contains(fact);
        QVERIFY2(given, qPrintable(fact + " not in:\n" + said.join('\n')));
    }
    for (QTreeWidgetItem* row : {static_cast<QTreeWidgetItem*>(partition), partition->child(0)}) {
        view.setCurrentItem(row);
        QCOMPARE(fact_lines(explorer_->current_image_facts()), said);
    }
    // The local folder that holds the image lies in no image.
    view.setCurrentItem(entered->parent());
    QVERIFY(explorer_->current_image_facts().isEmpty());
}

void tst_container_explorer::verify_image_from_the_menu_data()
{
    QTest::addColumn<QString>("script"); // "$0": the folder, "$1": the raw image
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("said"); // the boxes after "Verify image"; empty: not offered
    QTest::newRow("EWF") << "ewfacquire -u -q -t \"$0/disk\" -c fast \"$1\" >/dev/null"
                         << "disk.E01"
                         << QStringList{"Verify image: The image's stored MD5 matches its media."};
    QTest::newRow("qcow2, which stores no hash")
        << "qemu-img convert -f raw -O qcow2 \"$1\" \"$0/disk.qcow2\"" << "disk.qcow2"
        << QStringList{};
}

// The context menu of a partition row offers Verify image where the image stores a hash, and
// says what came of it in a box.
void tst_container_explorer::verify_image_from_the_menu()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QStringList, said);
    const QString folder = work_.filePath("verified");
    QVERIFY(make(script, folder));
    lvi* entered = enter(folder + '/' + opened);
    QVERIFY(entered);
    lvi* partition = partition_row(entered, "1");
    QVERIFY(partition);
    QTreeWidget& view = *explorer_->view();
    view.setCurrentItem(partition);
    view.scrollToItem(partition);
    modal_answerer answerer;
    answerer.choose_in_menu("&Verify image");
    if (!said.isEmpty())
        answerer.press_in_message_box();
    emit view.customContextMenuRequested(view.visualItemRect(partition).center());

    QVERIFY(answerer.finished());
    QCOMPARE(answerer.menus.size(), 1);
    QCOMPARE(answerer.menus.first().contains("&Verify image"), !said.isEmpty());
    QCOMPARE(answerer.seen, said);
    QVERIFY(answerer.unexpected.isEmpty());
}

QTEST_MAIN(tst_container_explorer)
#include "tst_container_explorer.moc"
