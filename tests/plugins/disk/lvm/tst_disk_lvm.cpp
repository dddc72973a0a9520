// LVM2 volume groups in a real explorer: a physical volume that fills the image, and a group
// spread over two partitions of a GPT disk, each with a logical volume of two segments (what
// lvextend makes) and one of one, and in the first a volume that holds a partition table. Every
// volume is listed by name and size, a striped one says that it is not read; each readable volume
// is entered, its files are exported equal to what debugfs and mcopy extract from the file system
// written into it, its files' extents are the places in the image that lvs tells, and select_at
// finds them there, and says what lies where no file does.
#include "../common/disk_explorer_fixture.h"
#include "../../../operations/common/modal_answerer.h"

#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <QtTest>

using disk_kit::kind;

namespace {

// One piece of a logical volume: length bytes from logical on lie at outer in the image.
struct piece {
    unsigned long long logical, outer, length;
};

// The image offset of byte logical of the volume; 0 outside its pieces.
unsigned long long outer_of(const QList<piece>& pieces, unsigned long long logical)
{
    for (const piece& each : pieces)
        if (logical >= each.logical && logical - each.logical < each.length)
            return each.outer + (logical - each.logical);
    return 0;
}

// The ranges of a row's extents, in their space.
disk_kit::runs extents_of(lvi& row, unsigned int& space)
{
    disk_kit::runs ranges;
    qv::extents* extents = row.item().extents();
    for (unsigned long long i = 0; extents && i < extents->count(); ++i) {
        unsigned int aux = 0;
        unsigned long long first = 0, second = 0;
        extents->get(i, &space, &aux, &first, &second);
        ranges.append({first, second});
    }
    qv::delete_destroyable()(extents);
    return ranges;
}

// The child of parent whose name is name, or begins with it and a space.
lvi* row_named(QTreeWidgetItem* parent, const QString& name)
{
    for (lvi* row : children_of(parent))
        if (row->text(0) == name || row->text(0).startsWith(name + ' '))
            return row;
    return nullptr;
}

QStringList names_of(QTreeWidgetItem* parent)
{
    QStringList names;
    for (lvi* row : children_of(parent))
        names << row->text(0);
    names.sort();
    return names;
}

QString path_of(const QTreeWidgetItem* row, const QTreeWidgetItem* above)
{
    QStringList names;
    for (; row && row != above; row = row->parent())
        names.prepend(row->text(0));
    return names.join('/');
}

} // namespace

class tst_disk_lvm : public disk_explorer_fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void groups_list_their_volumes_data();
    void groups_list_their_volumes();
    void volumes_export_what_the_tools_extract_data();
    void volumes_export_what_the_tools_extract();
    void files_lie_where_lvs_places_them_data();
    void files_lie_where_lvs_places_them();
    void places_say_what_lies_there_data();
    void places_say_what_lies_there();
    void a_damaged_copy_of_the_metadata_is_passed_over_data();
    void a_damaged_copy_of_the_metadata_is_passed_over();

private:
    // Enters the image and opens the rows along path below it ("1/qv_pair": the row that
    // begins with "1 ", then "qv_pair"); the last row, opened.
    lvi* open_path(const QString& image, const QString& path);
    // The number of the image's space in the explorer, once the image is entered; 0 if none.
    unsigned int space_of(const QString& image);

    QString skipped_;
    QString images_folder_;
    // By image file name, then "<group>/<volume>".
    QMap<QString, QMap<QString, QList<piece>>> maps_;
    // What debugfs and mcopy extract from the file systems written into the volumes.
    QMap<QString, QMap<QString, QString>> extracted_;
};

void tst_disk_lvm::initTestCase()
{
    start({LOCALFS_PLUGIN, DISK_PLUGIN});
    images_folder_ = work_.filePath("lvm");
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    make.start("bash", {MAKE_LVM_IMAGES, images_folder_, tree_});
    QVERIFY(make.waitForFinished(120000));
    if (make.exitCode() == 77) {
        skipped_ = "lvm2 or loop devices are not to be had here";
        return;
    }
    QCOMPARE(make.exitCode(), 0);
    for (const QString& image : {QString("whole.img"), QString("pair.img")}) {
        QFile map(images_folder_ + '/' + image + ".map");
        QVERIFY(map.open(QIODevice::ReadOnly));
        for (const QByteArray& line : map.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 4)
                maps_[image][QString::fromUtf8(fields[0])].append(
                    {fields[1].toULongLong(), fields[2].toULongLong(), fields[3].toULongLong()});
        }
    }
    const QString root = work_.filePath("root.out"), data = work_.filePath("data.out"),
                  disk = work_.filePath("disk.out");
    QVERIFY(disk_kit::extract(kind::ext4, images_folder_ + "/root.fs", 0, root));
    QVERIFY(disk_kit::extract(kind::fat, images_folder_ + "/data.fs", 0, data));
    QVERIFY(disk_kit::extract(kind::fat, images_folder_ + "/disk.fs", 1 << 20, disk));
    extracted_["disk"] = disk_kit::files_of(disk);
    extracted_["root"] = disk_kit::files_of(root, {"lost+found"});
    extracted_["data"] = disk_kit::files_of(data);
    QVERIFY(extracted_["root"].contains("sub/deeper/c.txt"));
    QVERIFY(extracted_["data"].contains("sub/deeper/c.txt"));
}

void tst_disk_lvm::init()
{
    if (!skipped_.isEmpty())
        QSKIP(qPrintable(skipped_));
    open_explorer();
}

void tst_disk_lvm::cleanup()
{
    close_explorer();
}

lvi* tst_disk_lvm::open_path(const QString& image, const QString& path)
{
    // A warning (an image that is not read) fails the test at once instead of waiting.
    modal_answerer no_dialogs;
    lvi* row = enter(images_folder_ + '/' + image);
    for (const QString& name : path.split('/', Qt::SkipEmptyParts)) {
        row = row ? row_named(row, name) : nullptr;
        if (!row)
            return nullptr;
        row->setOpen(true);
        if (!operation_ended(*explorer_))
            return nullptr;
    }
    return row;
}

unsigned int tst_disk_lvm::space_of(const QString& image)
{
    for (const qv::storage_space& each : explorer_->storage_spaces())
        if (each.owner == image)
            return each.number;
    return 0;
}

void tst_disk_lvm::groups_list_their_volumes_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("group");  // the path of the group's row below the image
    QTest::addColumn<QStringList>("volumes");
    QTest::newRow("image") << "whole.img" << "qv_whole"
                           << QStringList{"data (4 MiB)", "disk (4 MiB)", "root (8 MiB)"};
    const QStringList pair{"data (4 MiB)", "root (8 MiB)",
                           "striped (2 MiB): striped, which cannot be read here"};
    QTest::newRow("GPT, first partition") << "pair.img" << "1/qv_pair" << pair;
    QTest::newRow("GPT, second partition") << "pair.img" << "2/qv_pair" << pair;
}

void tst_disk_lvm::groups_list_their_volumes()
{
    QFETCH(QString, image);
    QFETCH(QString, group);
    QFETCH(QStringList, volumes);
    lvi* row = open_path(image, group);
    QVERIFY(row);
    QCOMPARE(names_of(row), volumes);
    QCOMPARE(row_named(row, "root")->item().size(), 8ull << 20);
}

void tst_disk_lvm::volumes_export_what_the_tools_extract_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("volume");  // the path of the volume's row below the image
    QTest::addColumn<QString>("file_system");
    QTest::newRow("image, two segments") << "whole.img" << "qv_whole/root" << "root";
    QTest::newRow("image, one segment") << "whole.img" << "qv_whole/data" << "data";
    QTest::newRow("image, partition in a volume") << "whole.img" << "qv_whole/disk/1" << "disk";
    QTest::newRow("GPT, across partitions") << "pair.img" << "2/qv_pair/root" << "root";
    QTest::newRow("GPT, second partition") << "pair.img" << "1/qv_pair/data" << "data";
}

void tst_disk_lvm::volumes_export_what_the_tools_extract()
{
    QFETCH(QString, image);
    QFETCH(QString, volume);
    QFETCH(QString, file_system);
    lvi* row = open_path(image, volume);
    QVERIFY(row);
    QVERIFY(row->childCount() > 0);
    const QString exported = export_rows(children_of(row), QTest::currentDataTag());
    QVERIFY(!exported.isEmpty());
    QCOMPARE(disk_kit::files_of(exported, {"lost+found"}), extracted_[file_system]);
}

void tst_disk_lvm::files_lie_where_lvs_places_them_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("volume");
    QTest::newRow("image") << "whole.img" << "qv_whole/root";
    QTest::newRow("GPT") << "pair.img" << "1/qv_pair/root";
}

// The runs that istat lists in the file system, placed in the image by lvs's map of the volume:
// the row's extents, and where select_at leads from a closed tree.
void tst_disk_lvm::files_lie_where_lvs_places_them()
{
    QFETCH(QString, image);
    QFETCH(QString, volume);
    const QList<piece> pieces = maps_[image][volume.section('/', -2)];
    QCOMPARE(pieces.size(), 2);
    const QString fs = images_folder_ + "/root.fs";
    const QStringList files{"sub/deeper/c.txt", "sub/b.bin", "big.bin"};
    QMap<QString, disk_kit::runs> placed;
    bool crossed = false;
    for (const QString& file : files) {
        for (const auto& run : disk_kit::runs_of(fs, 0, disk_kit::inode_of(fs, 0, '/' + file))) {
            // A run that crosses from one piece into the next is two ranges of the image.
            for (unsigned long long at = run.first; at < run.first + run.second;) {
                const piece* in = nullptr;
                for (const piece& each : pieces)
                    if (at >= each.logical && at - each.logical < each.length)
                        in = &each;
                QVERIFY(in);
                const unsigned long long n =
                    std::min(run.first + run.second, in->logical + in->length) - at;
                crossed |= at != run.first;
                placed[file].append({outer_of(pieces, at), n});
                at += n;
            }
        }
    }

    QVERIFY2(crossed, "no run of the files crosses from one piece into the next");

    lvi* row = open_path(image, volume);
    QVERIFY(row);
    unsigned int space = 0;
    for (const QString& file : files) {
        lvi* at = row;
        for (const QString& name : file.split('/')) {
            at->setOpen(true);
            QVERIFY(operation_ended(*explorer_));
            at = row_named(at, name);
            QVERIFY2(at, qPrintable(file));
        }
        QCOMPARE(extents_of(*at, space), placed[file]);
    }
    // The volume's row from its group's on: a file is reached through the partition that holds
    // the offset, whichever of the group's partitions the volume was opened through above.
    const QString volume_path = path_of(row, row->parent()->parent());
    close_explorer();
    open_explorer();
    const QString path = images_folder_ + '/' + image;
    modal_answerer no_dialogs;
    lvi* entered = enter(path);
    QVERIFY(entered);
    space = space_of(path);
    QVERIFY(space != 0);
    for (const QString& file : files) {
        const unsigned long long offset = placed[file].last().first;
        explorer_->view()->clearSelection();
        QVERIFY2(explorer_->select_at(space, offset), qPrintable(file));
        const QList<QTreeWidgetItem*> selected = explorer_->view()->selectedItems();
        QCOMPARE(selected.size(), 1);
        QVERIFY(('/' + path_of(selected.first(), entered)).endsWith('/' + volume_path + '/' + file));
        QTreeWidgetItem* top = selected.first();
        while (top->parent() != entered)
            top = top->parent();
        unsigned int top_space = 0;
        const disk_kit::runs held = extents_of(*static_cast<lvi*>(top), top_space);
        QVERIFY2(std::any_of(held.begin(), held.end(),
                             [&](const auto& range) {
                                 return offset >= range.first &&
                                        offset - range.first < range.second;
                             }),
                 qPrintable(top->text(0)));
    }
}

void tst_disk_lvm::places_say_what_lies_there_data()
{
    QTest::addColumn<QString>("image");
    // "byte <n>" of the image; "free": the last unit that blkls lists as unallocated in the
    // file system of the volume, "file <path>": the first byte of a file of it.
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("volume");    // the group and volume the position is of
    QTest::addColumn<QString>("selected");  // the row's path below the image's
    QTest::addColumn<QString>("message");   // part of the status message, "" for none
    const QString first = "1 partition, LVM2 physical volume (24 MiB)";
    // The first partition's last extent, which no volume takes.
    QTest::newRow("free extents of the group")
        << "pair.img" << QString("byte %1").arg((25 << 20) - 1) << "" << first + "/qv_pair"
        << "in unallocated space of “qv_pair”";
    QTest::newRow("label of a physical volume")
        << "pair.img" << QString("byte %1").arg((1 << 20) + 512) << "" << first
        << "in the structures of the file system in “" + first + "”";
    QTest::newRow("free space of the file system in a volume")
        << "pair.img" << "free" << "qv_pair/root"
        << "2 partition, LVM2 physical volume (24 MiB)/qv_pair/root (8 MiB)"
        << "in unallocated space of “root (8 MiB)”";
    QTest::newRow("a file in a partition in a volume")
        << "whole.img" << "file /sub/b.bin" << "qv_whole/disk"
        << "qv_whole/disk (4 MiB)/1 Win95 FAT32 (0x0c) (3 MiB)/sub/b.bin" << "";
}

void tst_disk_lvm::places_say_what_lies_there()
{
    QFETCH(QString, image);
    QFETCH(QString, position);
    QFETCH(QString, volume);
    QFETCH(QString, selected);
    QFETCH(QString, message);
    const QString path = images_folder_ + '/' + image;
    modal_answerer no_dialogs;
    lvi* entered = enter(path);
    QVERIFY(entered);
    const unsigned int space = space_of(path);
    QVERIFY(space != 0);
    // The file system of the volume, and where it lies in the volume.
    const bool in_disk = volume.endsWith("/disk");
    const QString fs = images_folder_ + '/' + volume.section('/', 1) + ".fs";
    const unsigned long long fs_offset = in_disk ? 1 << 20 : 0;
    unsigned long long offset = 0;
    if (position == "free")
        offset = disk_kit::last_free_unit(fs, fs_offset);
    else if (position.startsWith("file "))
        offset = disk_kit::runs_of(fs, fs_offset,
                                   disk_kit::inode_of(fs, fs_offset, position.section(' ', 1)))
                     .value(0)
                     .first;
    else
        offset = position.section(' ', 1).toULongLong();
    if (!volume.isEmpty())
        offset = outer_of(maps_[image][volume], offset);
    QVERIFY(offset != 0);

    QSignalSpy said(explorer_, SIGNAL(status_message(QString)));
    explorer_->view()->clearSelection();
    QVERIFY(explorer_->select_at(space, offset));
    const QList<QTreeWidgetItem*> rows = explorer_->view()->selectedItems();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(path_of(rows.first(), entered), selected);
    if (message.isEmpty())
        return;
    QTRY_COMPARE(said.size(), 1);
    const QString text = said.first().first().toString();
    QVERIFY2(text.contains(message), qPrintable(text));
}

void tst_disk_lvm::a_damaged_copy_of_the_metadata_is_passed_over_data()
{
    QTest::addColumn<QList<int>>("damaged");  // the copies changed: 0 at the start, 1 at the end
    QTest::addColumn<QStringList>("rows");     // the top level of the image
    QTest::newRow("first copy") << QList<int>{0} << QStringList{"qv_whole"};
    QTest::newRow("both copies")
        << QList<int>{0, 1}
        << QStringList{"LVM2 physical volume without a volume group that can be read here"};
}

// The newest text of each copy says that root's second segment has 29 extents; one of them is
// made to say 28, its checksum left as it was, and the volume keeps its 8 MiB.
void tst_disk_lvm::a_damaged_copy_of_the_metadata_is_passed_over()
{
    QFETCH(QList<int>, damaged);
    QFETCH(QStringList, rows);
    const QString path = work_.filePath(QString("damaged-%1.img").arg(damaged.size()));
    QFile::remove(path);
    QVERIFY(QFile::copy(images_folder_ + "/whole.img", path));
    QFile image(path);
    QVERIFY(image.open(QIODevice::ReadWrite));
    const QByteArray bytes = image.readAll();
    const QByteArray said = "extent_count = 29";
    for (const int copy : damaged) {
        // Each area's newest text is the last one written into it.
        const qsizetype at =
            copy == 0 ? bytes.lastIndexOf(said, 1 << 20) : bytes.lastIndexOf(said);
        QVERIFY(at > 0 && (copy == 0) == (at < (1 << 20)));
        QVERIFY(image.seek(at + said.size() - 1) && image.write("8") == 1);
    }
    image.close();

    modal_answerer no_dialogs;
    lvi* entered = enter(path);
    QVERIFY(entered);
    QCOMPARE(names_of(entered), rows);
    if (lvi* group = row_named(entered, "qv_whole")) {
        group->setOpen(true);
        QVERIFY(operation_ended(*explorer_));
        QVERIFY(row_named(group, "root"));
        QCOMPARE(row_named(group, "root")->text(0), QString("root (8 MiB)"));
    }
}

QTEST_MAIN(tst_disk_lvm)
#include "tst_disk_lvm.moc"
