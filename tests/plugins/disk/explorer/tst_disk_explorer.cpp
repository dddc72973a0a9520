// The disk image plug-in in a real explorer beside the local files plug-in: images made by the
// standard tools are entered as a user enters them, exported through the widget and compared
// with what the tools extract; the row at a byte offset that istat reports; deleted entries; and
// split images whose segments are found beside the first or picked in the browse dialog.
#include "../common/disk_explorer_fixture.h"

#include "qv/widget/dialogs/browse_dlg.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using disk_kit::kind;

namespace {

// Deleted entries are checked on their own; NTFS's system files and alternate streams are not
// extracted by tsk_recover.
const QStringList not_compared = {" \\(deleted\\)$", "^\\$", ":"};

// The space number of the image that a row's item lies in (its first extent's key).
unsigned int space_of(lvi& row)
{
    qv::extents* extents = row.item().extents();
    unsigned int key = 0, aux = 0;
    unsigned long long first = 0, second = 0;
    if (extents && extents->count() > 0)
        extents->get(0, &key, &aux, &first, &second);
    qv::delete_destroyable()(extents);
    return key;
}

} // namespace

class tst_disk_explorer : public disk_explorer_fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exports_match_the_tools_data();
    void exports_match_the_tools();
    void ext4_times_beyond_32_bits_export_as_debugfs_shows_them();
    void alternate_streams_export_as_files();
    void select_at_finds_the_file_at_istat_offsets_data();
    void select_at_finds_the_file_at_istat_offsets();
    void select_at_tells_runs_of_a_fragmented_file_apart();
    void storage_spaces_are_named_by_their_images();
    void deleted_entries_are_listed_and_marked_data();
    void deleted_entries_are_listed_and_marked();
    void split_image_finds_its_segments();
    void missing_segment_is_asked_for_data();
    void missing_segment_is_asked_for();
    void picked_segment_is_read_after_its_dialog_has_gone();
    void nested_zip_holding_a_fat_image_holding_a_tar_gz_opens_three_deep();
    void nested_paths_lead_on_into_containers_data();
    void nested_paths_lead_on_into_containers();
    void nested_iso_opens_with_the_archive_plugin();
    void with_archives_an_image_stays_the_disk_plugins_data();
    void with_archives_an_image_stays_the_disk_plugins();

private:
    QString nested_zip();
    // The GPT image split in three as disk.001 to disk.003 in the new folder "gap", with the
    // segment named missing moved to the new folder "elsewhere".
    bool split_with_one_elsewhere(const QString& missing);
};

void tst_disk_explorer::initTestCase()
{
    start({LOCALFS_PLUGIN, DISK_PLUGIN});
}

void tst_disk_explorer::init()
{
    // The tests named nested_ and with_archives_ have the archive plug-in beside the disk image
    // plug-in; the others check the disk image plug-in's own reading of every image, ISO 9660
    // included.
    const QString archive = real_plugins_folder() + "/archive.so";
    QFile::remove(archive);
    const QByteArray test = QTest::currentTestFunction();
    if (test.startsWith("nested_") || test.startsWith("with_archives_"))
        QVERIFY(QFile::copy(ARCHIVE_PLUGIN, archive));
    open_explorer();
}

void tst_disk_explorer::cleanup()
{
    close_explorer();
}

bool tst_disk_explorer::split_with_one_elsewhere(const QString& missing)
{
    const QString folder = work_.filePath("gap");
    const QString elsewhere = work_.filePath("elsewhere");
    QDir(folder).removeRecursively();
    QDir(elsewhere).removeRecursively();
    return QDir().mkpath(folder) && QDir().mkpath(elsewhere)
        && disk_kit::run("split", {"-n", "3", "-d", "-a", "3", "--numeric-suffixes=1",
                                   image(kind::gpt), folder + "/disk."})
        && QFile::rename(folder + '/' + missing, elsewhere + '/' + missing);
}

void tst_disk_explorer::exports_match_the_tools_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<QString>("partition");  // empty: the image is one file system
    QTest::addColumn<kind>("file_system");
    QTest::addColumn<unsigned long long>("offset");
    QTest::newRow("FAT12") << kind::fat12 << "" << kind::fat12 << 0ull;
    QTest::newRow("FAT16") << kind::fat << "" << kind::fat << 0ull;
    QTest::newRow("ext2") << kind::ext2 << "" << kind::ext2 << 0ull;
    QTest::newRow("ext4") << kind::ext4 << "" << kind::ext4 << 0ull;
    QTest::newRow("NTFS") << kind::ntfs << "" << kind::ntfs << 0ull;
    QTest::newRow("ISO 9660") << kind::iso << "" << kind::iso << 0ull;
    QTest::newRow("UFS1") << kind::ufs << "" << kind::ufs << 0ull;
    QTest::newRow("MBR, FAT partition") << kind::mbr << "1" << kind::fat
                                        << disk_kit::fat_partition_offset;
    QTest::newRow("MBR, ext4 partition") << kind::mbr << "2" << kind::ext4
                                         << disk_kit::ext4_partition_offset;
    QTest::newRow("GPT, FAT partition") << kind::gpt << "1" << kind::fat
                                        << disk_kit::fat_partition_offset;
    QTest::newRow("GPT, ext4 partition") << kind::gpt << "2" << kind::ext4
                                         << disk_kit::ext4_partition_offset;
}

void tst_disk_explorer::exports_match_the_tools()
{
    QFETCH(kind, image_kind);
    QFETCH(QString, partition);
    QFETCH(kind, file_system);
    QFETCH(unsigned long long, offset);
    const QString path = image(image_kind);
    QVERIFY(!path.isEmpty());
    lvi* entered = enter(path);
    QVERIFY(entered);
    QVERIFY2(entered->childCount() > 0, "the image was not opened");

    QList<lvi*> rows = children_of(entered);
    QString exported;
    if (partition.isEmpty()) {
        exported = export_rows(rows, "exported");
    } else {
        lvi* part = partition_row(entered, partition);
        QVERIFY2(part, qPrintable("no partition " + partition));
        exported = export_rows({part}, "exported");
        exported += '/' + part->text(0);
    }
    QVERIFY(!exported.isEmpty());
    QString reference = tree_;
    if (file_system != kind::ufs) {
        reference = work_.filePath("reference");
        QDir(reference).removeRecursively();
        QVERIFY(disk_kit::extract(file_system, path, offset, reference));
    }

    const QMap<QString, QString> expected = disk_kit::files_of(reference, not_compared);
    QVERIFY(expected.contains("sub/deeper/c.txt") || file_system == kind::ntfs);
    QCOMPARE(disk_kit::files_of(exported, not_compared), expected);
}

// Times before 1970 and after 2038, as debugfs's stat shows them (its rdump sets them cut to
// 32 bits, so it is no reference here).
void tst_disk_explorer::ext4_times_beyond_32_bits_export_as_debugfs_shows_them()
{
    const QString path = work_.filePath("times.img");
    QFile::remove(path);
    QVERIFY(QFile::copy(image(kind::ext4), path));
    QVERIFY(disk_kit::run("debugfs", {"-w", "-R", "set_inode_field /a.txt mtime @-86400", path}));
    QVERIFY(disk_kit::run("debugfs",
                          {"-w", "-R", "set_inode_field /sub/b.bin mtime @4354732800", path}));
    lvi* entered = enter(path);
    QVERIFY(entered);
    const QString exported = export_rows(children_of(entered), "exported");
    QVERIFY(!exported.isEmpty());
    QCOMPARE(QFileInfo(exported + "/a.txt").lastModified().toUTC(),
             QDateTime(QDate(1969, 12, 31), QTime(0, 0), Qt::UTC));
    QCOMPARE(QFileInfo(exported + "/sub/b.bin").lastModified().toUTC(),
             QDateTime(QDate(2107, 12, 31), QTime(0, 0), Qt::UTC));
    QCOMPARE(QFileInfo(exported + "/sub/deeper/c.txt").lastModified().toUTC(),
             disk_kit::source_time());
}

void tst_disk_explorer::alternate_streams_export_as_files()
{
    const QString path = image(kind::ntfs);
    lvi* entered = enter(path);
    QVERIFY(entered);
    lvi* file = child_named(entered, "a.txt");
    QVERIFY(file);
    const QString exported = export_rows({file}, "streams");
    QVERIFY(!exported.isEmpty());
    QFile stream(exported + "/a.txt:notes");
    QVERIFY(stream.open(QIODevice::ReadOnly));
    QCOMPARE(stream.readAll(), QByteArray("deep\n"));
    QFile content(exported + "/a.txt");
    QVERIFY(content.open(QIODevice::ReadOnly));
    QCOMPARE(content.readAll(), QByteArray("alpha\n"));
}

void tst_disk_explorer::select_at_finds_the_file_at_istat_offsets_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<QString>("partition");
    QTest::addColumn<unsigned long long>("offset");
    QTest::newRow("FAT") << kind::fat << "" << 0ull;
    QTest::newRow("ext2") << kind::ext2 << "" << 0ull;
    QTest::newRow("ext4") << kind::ext4 << "" << 0ull;
    QTest::newRow("UFS1") << kind::ufs << "" << 0ull;
    QTest::newRow("GPT, FAT partition") << kind::gpt << "1" << disk_kit::fat_partition_offset;
    QTest::newRow("GPT, ext4 partition") << kind::gpt << "2" << disk_kit::ext4_partition_offset;
}

// At the first and last byte of each run of big.bin and sub/b.bin, and just past the last run.
void tst_disk_explorer::select_at_finds_the_file_at_istat_offsets()
{
    QFETCH(kind, image_kind);
    QFETCH(QString, partition);
    QFETCH(unsigned long long, offset);
    const QString path = image(image_kind);
    lvi* folder = enter(path);
    QVERIFY(folder);
    if (!partition.isEmpty()) {
        folder = partition_row(folder, partition);
        QVERIFY(folder);
        folder->setOpen(true);
    }
    lvi* sub = child_named(folder, "sub");
    QVERIFY(sub);
    sub->setOpen(true);
    const unsigned int space = space_of(*child_named(sub, "b.bin"));
    QVERIFY(space != 0);

    for (const QString& file : {QString("big.bin"), QString("sub/b.bin")}) {
        const QString inode = disk_kit::inode_of(path, offset, '/' + file);
        const auto runs = disk_kit::runs_of(path, offset, inode);
        QVERIFY2(!runs.isEmpty(), qPrintable(file));
        for (const auto& run : runs) {
            for (unsigned long long at : {run.first, run.first + run.second - 1}) {
                QVERIFY(explorer_->select_at(space, at));
                const QList<QTreeWidgetItem*> selected = explorer_->view()->selectedItems();
                QCOMPARE(selected.size(), 1);
                QCOMPARE(selected.first()->text(0), file.section('/', -1));
            }
        }
        const unsigned long long past = runs.last().first + runs.last().second;
        if (explorer_->select_at(space, past))
            QVERIFY(explorer_->view()->selectedItems().first()->text(0) != file.section('/', -1));
    }
}

// a.txt's cluster is freed before frag.bin is written: frag.bin's first run fills it, its second
// lies after the last file, and big.bin lies between them.
void tst_disk_explorer::select_at_tells_runs_of_a_fragmented_file_apart()
{
    const QString path = work_.filePath("fragmented.img");
    const QString frag = work_.filePath("frag.bin");
    QFile::remove(path);
    QVERIFY(QFile::copy(image(kind::fat), path));
    QFile content(frag);
    QVERIFY(content.open(QIODevice::WriteOnly));
    content.write(QByteArray(10000, 'f'));
    content.close();
    QVERIFY(disk_kit::run("mdel", {"-i", path, "::a.txt"}));
    QVERIFY(disk_kit::run("mcopy", {"-i", path, frag, "::frag.bin"}));
    const auto runs = disk_kit::runs_of(path, 0, disk_kit::inode_of(path, 0, "/frag.bin"));
    QCOMPARE(runs.size(), 2);

    lvi* entered = enter(path);
    QVERIFY(entered);
    const unsigned int space = space_of(*child_named(entered, "frag.bin"));
    const auto selected = [&](unsigned long long at) {
        return explorer_->select_at(space, at)
                   ? explorer_->view()->selectedItems().value(0)->text(0)
                   : QString();
    };
    QCOMPARE(selected(runs[0].first + runs[0].second - 1), QString("frag.bin"));
    QCOMPARE(selected(runs[0].first + runs[0].second), QString("big.bin"));
    QVERIFY(selected(runs[1].first - 1) != QString("frag.bin"));
    QCOMPARE(selected(runs[1].first), QString("frag.bin"));
    QCOMPARE(selected(runs[1].first + runs[1].second - 1), QString("frag.bin"));
}

// One space per opened image, partitions and files alike, named by the path of the image's row;
// an image inside an image is a space of its own. Entering tells the image's path.
void tst_disk_explorer::storage_spaces_are_named_by_their_images()
{
    const QString outer = work_.filePath("outer.img");
    const QString inner = work_.filePath("inner.img");
    QFile::remove(outer);
    QFile::remove(inner);
    QVERIFY(disk_kit::run("mkfs.vfat", {"-C", inner, "1024"}));
    QVERIFY(disk_kit::run("mcopy", {"-i", inner, tree_ + "/a.txt", "::a.txt"}));
    QVERIFY(disk_kit::run("mkfs.vfat", {"-C", outer, "4096"}));
    QVERIFY(disk_kit::run("mcopy", {"-i", outer, inner, "::inner.img"}));
    const QString partitioned = image(kind::mbr);

    QSignalSpy entered(explorer_, SIGNAL(place_entered(QString)));
    lvi* disk = enter(partitioned);
    QVERIFY(disk);
    lvi* outer_row = enter(outer);
    QVERIFY(outer_row);
    lvi* inner_row = enter(child_named(outer_row, "inner.img"));
    QVERIFY(inner_row);
    QCOMPARE(entered.size(), 3);
    QCOMPARE(entered[0][0].toString(), partitioned);
    QCOMPARE(entered[1][0].toString(), outer);
    QCOMPARE(entered[2][0].toString(), outer + "/inner.img");

    QMap<unsigned int, QString> expected{{space_of(*partition_row(disk, "1")), partitioned},
                                         {space_of(*child_named(outer_row, "inner.img")), outer},
                                         {space_of(*child_named(inner_row, "a.txt")),
                                          outer + "/inner.img"}};
    QCOMPARE(expected.size(), 3);
    QList<unsigned int> numbers;
    for (const qv::storage_space& space : explorer_->storage_spaces()) {
        numbers << space.number;
        QCOMPARE(space.owner, expected.value(space.number));
    }
    QCOMPARE(numbers, expected.keys());
}

void tst_disk_explorer::deleted_entries_are_listed_and_marked_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<QStringList>("remove");  // the command that deletes a.txt ("%1": the image)
    QTest::newRow("FAT, mdel") << kind::fat << QStringList{"mdel", "-i", "%1", "::a.txt"};
    QTest::newRow("ext4, debugfs rm")
        << kind::ext4 << QStringList{"debugfs", "-w", "-R", "rm /a.txt", "%1"};
}

void tst_disk_explorer::deleted_entries_are_listed_and_marked()
{
    QFETCH(kind, image_kind);
    QFETCH(QStringList, remove);
    const QString path =
        work_.filePath(QString("deleted-%1.img").arg(disk_kit::name_of(image_kind)));
    QFile::remove(path);
    QVERIFY(QFile::copy(image(image_kind), path));
    const QString program = remove.takeFirst();
    QVERIFY(disk_kit::run(program, remove.replaceInStrings("%1", path)));

    lvi* entered = enter(path);
    QVERIFY(entered);
    QStringList deleted;
    for (lvi* row : children_of(entered)) {
        if (row->text(0).endsWith(" (deleted)"))
            deleted << row->text(0);
    }
    // FAT overwrites the first letter of a deleted name.
    QCOMPARE(deleted.size(), 1);
    QVERIFY2(deleted.first().endsWith(".txt (deleted)"), qPrintable(deleted.first()));
    QVERIFY(child_named(entered, "with space.txt"));
    QVERIFY(!child_named(entered, "a.txt"));
    lvi* row = child_named(entered, deleted.first());
    const QVariant live_icon = child_named(entered, "with space.txt")->data(0, Qt::DecorationRole);
    QVERIFY(row->data(0, Qt::DecorationRole) != live_icon);

    // Where TSK can still read the content, it is the file's.
    QVERIFY(row->item().flags() & qv::flag_exportable);
    const QString exported = export_rows({row}, "deleted-exported");
    QVERIFY(!exported.isEmpty());
    QFile content(exported + '/' + deleted.first());
    QVERIFY(content.open(QIODevice::ReadOnly));
    QCOMPARE(content.readAll(), QByteArray("alpha\n"));
}

void tst_disk_explorer::split_image_finds_its_segments()
{
    const QString folder = work_.filePath("split");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(disk_kit::run("split", {"-n", "3", "-d", "-a", "3", "--numeric-suffixes=1",
                                    image(kind::gpt), folder + "/disk."}));
    lvi* entered = enter(folder + "/disk.001");
    QVERIFY(entered);
    lvi* part = partition_row(entered, "2");
    QVERIFY(part);
    const QString exported = export_rows({part}, "split-exported");
    const QString reference = work_.filePath("split-reference");
    QDir(reference).removeRecursively();
    QVERIFY(disk_kit::extract(kind::ext4, image(kind::gpt), disk_kit::ext4_partition_offset,
                              reference));
    QCOMPARE(disk_kit::files_of(exported + '/' + part->text(0), not_compared),
             disk_kit::files_of(reference, not_compared));
}

void tst_disk_explorer::missing_segment_is_asked_for_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("pick");
    QTest::newRow("picked in the browse dialog") << "disk.002" << true;
    QTest::newRow("browse cancelled") << "disk.002" << false;
    // Nothing follows disk.002, but the partition table reaches past its end.
    QTest::newRow("last segment, picked") << "disk.003" << true;
}

// One segment is kept elsewhere: entering disk.001 asks for it by name.
void tst_disk_explorer::missing_segment_is_asked_for()
{
    QFETCH(QString, missing);
    QFETCH(bool, pick);
    const QString folder = work_.filePath("gap");
    const QString elsewhere = work_.filePath("elsewhere");
    QVERIFY(split_with_one_elsewhere(missing));

    QString caption;
    modal_answerer answerer;
    answerer.then([&] {
        auto* dialog = qobject_cast<browse_dlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return false;
        caption = dialog->windowTitle();
        lvi* picked = pick ? local_row(dialog->findChild<QTreeWidget*>(), elsewhere + '/' + missing)
                           : nullptr;
        if (picked)
            picked->setSelected(true);
        dialog->findChild<QPushButton*>(picked ? "ok_button" : "cancel_button")->click();
        return true;
    });
    if (!pick)
        answerer.press_in_message_box();
    lvi* entered = enter(folder + "/disk.001");
    QVERIFY(entered);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QCOMPARE(caption, "Browse (" + missing + ")");
    if (pick) {
        QVERIFY(partition_row(entered, "1") && partition_row(entered, "2"));
    } else {
        QCOMPARE(entered->childCount(), 0);
        QCOMPARE(answerer.seen.value(0).section("\n\n", 0, 0),
                 QString("Quarvel: Unable to enter the item."));
    }
}

// The segment picked in the browse dialog lives on in the image after the dialog and its explorer
// have gone. Shrunk afterwards, it fails to read, and the local files plug-in that made it traces
// why through what it was handed: that must still be there.
void tst_disk_explorer::picked_segment_is_read_after_its_dialog_has_gone()
{
    const QString folder = work_.filePath("gap");
    const QString picked = work_.filePath("elsewhere") + "/disk.002";
    QVERIFY(split_with_one_elsewhere("disk.002"));
    lvi* part = nullptr;
    {
        // Gone before the export, whose own answerer takes its warning.
        modal_answerer answerer;
        answerer.then([&] {
            auto* dialog = qobject_cast<browse_dlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            lvi* row = local_row(dialog->findChild<QTreeWidget*>(), picked);
            if (row)
                row->setSelected(true);
            dialog->findChild<QPushButton*>(row ? "ok_button" : "cancel_button")->click();
            return true;
        });
        lvi* entered = enter(folder + "/disk.001");
        QVERIFY(entered);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
        part = partition_row(entered, "2");
        QVERIFY(part);
    }

    QVERIFY(QFile::resize(picked, 0));
    QVERIFY(export_rows({part}, "shrunk-exported").isEmpty());
}

// outer.zip holding inner.img, a FAT image holding tree.tar.gz of the source tree; its path.
QString tst_disk_explorer::nested_zip()
{
    const QString folder = work_.filePath("nested");
    const QString zip = folder + "/outer.zip";
    if (QFileInfo::exists(zip))
        return zip;
    const QString fat = folder + "/inner.img";
    const bool made = QDir().mkpath(folder) &&
        disk_kit::run("tar", {"-czf", folder + "/tree.tar.gz", "-C", work_.path(), "tree"}) &&
        disk_kit::run("mkfs.vfat", {"-C", fat, "4096"}) &&
        disk_kit::run("mcopy", {"-i", fat, folder + "/tree.tar.gz", "::tree.tar.gz"}) &&
        disk_kit::run("zip", {"-q", "-j", zip, fat});
    return made ? zip : QString();
}

// The archive plug-in opens the zip and the tar.gz, the disk image plug-in the FAT image between
// them, reading it through the zip's block.
void tst_disk_explorer::nested_zip_holding_a_fat_image_holding_a_tar_gz_opens_three_deep()
{
    lvi* zip = enter(nested_zip());
    QVERIFY(zip);
    lvi* image = enter(child_named(zip, "inner.img"));
    QVERIFY2(image && image->childCount() > 0, "the FAT image in the zip was not opened");
    lvi* archive = enter(child_named(image, "tree.tar.gz"));
    QVERIFY2(archive && archive->childCount() > 0, "the tar.gz in the FAT image was not opened");
    lvi* tree = child_named(archive, "tree");
    QVERIFY(tree);
    const QString exported = export_rows({tree}, "nested-exported");
    QVERIFY(!exported.isEmpty());
    QCOMPARE(disk_kit::files_of(exported + "/tree"), disk_kit::files_of(tree_));
}

// From the normal view, without entering anything first: the files on the way are entered.
void tst_disk_explorer::nested_paths_lead_on_into_containers_data()
{
    QTest::addColumn<QString>("container"); // "zip" or "gpt"
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QString>("target"); // empty: not found
    QTest::newRow("zip, FAT image, tar.gz") << "zip" << "/inner.img/tree.tar.gz/tree/sub/deeper/c.txt"
                                            << "c.txt";
    QTest::newRow("GPT partition") << "gpt" << "/2 partition (16 MiB)/sub/b.bin" << "b.bin";
    QTest::newRow("missing inside") << "zip" << "/inner.img/nothing.txt" << "";
}

void tst_disk_explorer::nested_paths_lead_on_into_containers()
{
    QFETCH(QString, container);
    QFETCH(QString, inside);
    QFETCH(QString, target);
    const QString file = container == "zip" ? nested_zip() : image(kind::gpt);
    QVERIFY(!file.isEmpty());
    const bool found = explorer_->jump_to_path((file + inside).toUtf8().constData(), false);
    QCOMPARE(found, !target.isEmpty());
    if (found) {
        QCOMPARE(explorer_->view()->selectedItems().size(), 1);
        QCOMPARE(explorer_->view()->selectedItems().front()->text(name_column), target);
    }
}

// Both plug-ins read ISO 9660; the archive plug-in is asked first (the plug-ins are asked in the
// order of their file names) and takes it, with Rock Ridge and Joliet names, modes and links.
// Its rows have no extents: select_at does not reach the files of an .iso.
void tst_disk_explorer::nested_iso_opens_with_the_archive_plugin()
{
    lvi* iso = enter(image(kind::iso));
    QVERIFY(iso);
    lvi* file = child_named(iso, "big.bin");
    QVERIFY(file);
    QCOMPARE(space_of(*file), 0u);
}

QTEST_MAIN(tst_disk_explorer)
#include "tst_disk_explorer.moc"

void tst_disk_explorer::with_archives_an_image_stays_the_disk_plugins_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<QString>("first_row");  // a partition's number, or a file of the tree
    QTest::newRow("FAT12") << kind::fat12 << "a.txt";
    QTest::newRow("ext4") << kind::ext4 << "a.txt";
    QTest::newRow("NTFS") << kind::ntfs << "a.txt";
    QTest::newRow("UFS1") << kind::ufs << "a.txt";
    QTest::newRow("MBR") << kind::mbr << "1";
    QTest::newRow("GPT") << kind::gpt << "1";
}

// The archive plug-in, which the engine asks first, leaves a disk image to the disk image
// plug-in, even with a zip after it that libarchive's zip bidder would find from the end.
void tst_disk_explorer::with_archives_an_image_stays_the_disk_plugins()
{
    QFETCH(kind, image_kind);
    QFETCH(QString, first_row);
    const QString original = image(image_kind);
    QVERIFY(!original.isEmpty());
    const QString path = work_.filePath(QString("zip-after-%1.img").arg(disk_kit::name_of(image_kind)));
    QFile::remove(path);
    QVERIFY(QFile::copy(original, path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(disk_kit::run("sh", {"-c", "cd \"$1\" && printf zip >only-in-the-zip.txt && "
                                       "rm -f after.zip && zip -q after.zip only-in-the-zip.txt && cat after.zip >>\"$2\"", "sh", work_.path(), path}));
    lvi* entered = enter(path);
    QVERIFY(entered);
    QStringList names;
    for (lvi* row : children_of(entered))
        names << row->text(0);
    QVERIFY2(!names.contains("only-in-the-zip.txt"), qPrintable(names.join(", ")));
    QVERIFY2(first_row == "a.txt" ? names.contains(first_row) : partition_row(entered, first_row) != nullptr,
             qPrintable(names.join(", ")));
}
