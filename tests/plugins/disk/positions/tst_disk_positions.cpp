// The row at a position of a disk image, in a real explorer beside the local files plug-in: the
// image is entered and nothing more is opened; the disk image plug-in says what lies at the
// position, and the explorer opens the way to it and selects it, or says what lies there. The
// positions come from the tools (istat, blkls).
#include "../common/disk_explorer_fixture.h"

#include "threading/cancel_token.h"

#include <QSignalSpy>
#include <QtTest>

using disk_kit::image_offset_of;
using disk_kit::kind;
using disk_kit::runs;

namespace {

// The names of the rows from below entered (from the top level when null) down to row, joined by
// "/"; "" when row is not below entered.
QString path_below(const QTreeWidgetItem* row, const QTreeWidgetItem* entered)
{
    QStringList names;
    for (const QTreeWidgetItem* at = row; at; at = at->parent()) {
        if (at == entered)
            return names.join('/');
        names.prepend(at->text(0));
    }
    return entered ? QString() : names.join('/');
}

QString selected_path(widget_impl& explorer, const QTreeWidgetItem* entered)
{
    const QList<QTreeWidgetItem*> selected = explorer.view()->selectedItems();
    return selected.size() == 1 ? path_below(selected.first(), entered) : QString("<none>");
}

} // namespace

class tst_disk_positions : public disk_explorer_fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void select_at_opens_the_way_to_the_file_data();
    void select_at_opens_the_way_to_the_file();
    void select_at_says_what_lies_outside_files_data();
    void select_at_says_what_lies_outside_files();
    void select_at_keeps_the_place_shown();
    void a_cancelled_search_is_not_kept();

private:
    // Enters the row of the local file path and waits for the operation to end; its row, which
    // must have rows below it.
    lvi* enter(const QString& path);
    // The one space that storage_spaces lists, which must be the image's at path; 0 otherwise.
    unsigned int only_space(const QString& path);
    // The image offset of what position names in the file system at fs_offset of the image at
    // path (see select_at_says_what_lies_outside_files_data); 0 when the tools do not tell.
    unsigned long long offset_of(const QString& position, const QString& path,
                                 unsigned long long fs_offset);
};

void tst_disk_positions::initTestCase()
{
    start({LOCALFS_PLUGIN, DISK_PLUGIN});
}

void tst_disk_positions::init()
{
    open_explorer();
}

void tst_disk_positions::cleanup()
{
    close_explorer();
}

lvi* tst_disk_positions::enter(const QString& path)
{
    lvi* row = disk_explorer_fixture::enter(path);
    return row && row->childCount() > 0 ? row : nullptr;
}

unsigned int tst_disk_positions::only_space(const QString& path)
{
    const QList<qv::storage_space> spaces = explorer_->storage_spaces();
    if (spaces.size() != 1 || spaces.first().owner != path) {
        for (const qv::storage_space& space : spaces)
            qWarning() << "space" << space.number << space.owner;
        return 0;
    }
    return spaces.first().number;
}

unsigned long long tst_disk_positions::offset_of(const QString& position, const QString& path,
                                                 unsigned long long fs_offset)
{
    const QString what = position.section(' ', 0, 0);
    const QString argument = position.section(' ', 1);
    if (what == "byte")
        return fs_offset + argument.toULongLong();
    if (what == "free")
        return disk_kit::last_free_unit(path, fs_offset);
    if (what == "end")
        return QFileInfo(path).size() + argument.toULongLong();
    const runs file_runs =
        disk_kit::runs_of(path, fs_offset, disk_kit::inode_of(path, fs_offset, argument));
    if (what == "slack")
        return image_offset_of(file_runs, QFileInfo(tree_ + argument).size());
    return file_runs.value(0).first;
}

void tst_disk_positions::select_at_opens_the_way_to_the_file_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<QString>("partition");  // the row's name, "" for a file system alone
    QTest::addColumn<unsigned long long>("fs_offset");
    QTest::newRow("FAT") << kind::fat << "" << 0ull;
    QTest::newRow("ext4") << kind::ext4 << "" << 0ull;
    QTest::newRow("GPT, FAT partition")
        << kind::gpt << "1 partition (16 MiB)" << disk_kit::fat_partition_offset;
    QTest::newRow("GPT, ext4 partition")
        << kind::gpt << "2 partition (16 MiB)" << disk_kit::ext4_partition_offset;
}

// Every run of a deep file and of a file beside it, with no folder opened before; then a file
// in a folder that the first search did not open.
void tst_disk_positions::select_at_opens_the_way_to_the_file()
{
    QFETCH(kind, image_kind);
    QFETCH(QString, partition);
    QFETCH(unsigned long long, fs_offset);
    const QString path = image(image_kind);
    QVERIFY(!path.isEmpty());
    lvi* entered = enter(path);
    QVERIFY(entered);
    for (int i = 0; i < entered->childCount(); ++i)
        QVERIFY(!entered->child(i)->isExpanded());
    const unsigned int space = only_space(path);
    QVERIFY(space != 0);

    const QString prefix = partition.isEmpty() ? QString() : partition + '/';
    for (const QString& file : {QString("sub/deeper/c.txt"), QString("sub/b.bin"),
                                QString("big.bin")}) {
        const runs file_runs =
            disk_kit::runs_of(path, fs_offset, disk_kit::inode_of(path, fs_offset, '/' + file));
        QVERIFY2(!file_runs.isEmpty(), qPrintable(file));
        for (const auto& run : file_runs) {
            explorer_->view()->clearSelection();
            QVERIFY2(explorer_->select_at(space, run.first), qPrintable(file));
            QCOMPARE(selected_path(*explorer_, entered), prefix + file);
        }
    }
    QVERIFY(!explorer_->progress_dialog()->isVisible());
}

void tst_disk_positions::select_at_says_what_lies_outside_files_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<unsigned long long>("fs_offset");
    // "data <path>" and "slack <path>": the first byte of a file's data and the byte after its
    // last (istat); "byte <n>": byte n of the file system, or of the image where fs_offset is
    // 0; "free": the last unit that blkls lists as unallocated; "end <n>": n bytes past the
    // raw image's end.
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("selected");  // the row's path below the image's, "<none>"
    QTest::addColumn<QString>("message");   // what the status message says, "" for none
    const unsigned long long ext4 = disk_kit::ext4_partition_offset;
    QTest::newRow("slack") << kind::gpt << ext4 << "slack /big.bin"
                           << "2 partition (16 MiB)/big.bin" << "in the slack space of “big.bin”";
    QTest::newRow("free space of a file system")
        << kind::gpt << ext4 << "free" << "2 partition (16 MiB)"
        << "in unallocated space of “2 partition (16 MiB)”";
    QTest::newRow("file system structures")
        << kind::gpt << ext4 << "byte 1024" << "2 partition (16 MiB)"
        << "in the structures of the file system in “2 partition (16 MiB)”";
    QTest::newRow("gap between partitions")
        << kind::gpt << 0ull << "byte 36700160" << "Unallocated 67584-81919 (7 MiB)"
        << "in unallocated space of “Unallocated 67584-81919 (7 MiB)”";
    QTest::newRow("partition table") << kind::gpt << 0ull << "byte 512" << "<none>"
                                     << "in a partition table";
    QTest::newRow("free space of a lone file system")
        << kind::fat << 0ull << "free" << "<none>" << "in unallocated space.";
    QTest::newRow("the image's end") << kind::gpt << 0ull << "end 0" << "<none>"
                                     << "past the end of “gpt.img”: nothing is stored there.";
    QTest::newRow("far past the image's end") << kind::fat << 0ull << "end 1000000000" << "<none>"
                                              << "past the end of “fat.img”";
}

void tst_disk_positions::select_at_says_what_lies_outside_files()
{
    QFETCH(kind, image_kind);
    QFETCH(unsigned long long, fs_offset);
    QFETCH(QString, position);
    QFETCH(QString, selected);
    QFETCH(QString, message);
    const QString path = image(image_kind);
    QVERIFY(!path.isEmpty());
    lvi* entered = enter(path);
    QVERIFY(entered);
    const unsigned int space = only_space(path);
    QVERIFY(space != 0);
    const unsigned long long offset = offset_of(position, path, fs_offset);
    QVERIFY(offset > fs_offset);

    QSignalSpy said(explorer_, SIGNAL(status_message(QString)));
    QCOMPARE(explorer_->select_at(space, offset), selected != "<none>");
    QCOMPARE(selected_path(*explorer_, entered), selected);
    // Queued, as every status message: it arrives from the event loop after the call.
    QVERIFY(said.isEmpty());
    QTRY_COMPARE(said.size(), 1);
    const QString text = said.first().first().toString();
    QVERIFY2(text.startsWith(QString("Offset %1 lies ").arg(offset)) && text.contains(message),
             qPrintable(text));
}

// With the image's contents shown as the whole tree (a jump that enters), the way to the file is
// opened there, and the contents stay the tree's top level.
void tst_disk_positions::select_at_keeps_the_place_shown()
{
    const QString path = image(kind::gpt);
    QVERIFY(explorer_->jump_to_path(path.toUtf8().constData(), true));
    QTreeWidget& view = *explorer_->view();
    const auto top_level = [&] {
        QStringList names;
        for (int i = 0; i < view.topLevelItemCount(); ++i)
            names << view.topLevelItem(i)->text(0);
        return names;
    };
    const QStringList contents = top_level();
    QVERIFY2(contents.contains("2 partition (16 MiB)"), qPrintable(contents.join(',')));
    const unsigned int space = only_space(path);
    QVERIFY(space != 0);
    const unsigned long long offset =
        offset_of("data /sub/deeper/c.txt", path, disk_kit::ext4_partition_offset);
    QVERIFY(offset > 0);

    QVERIFY(explorer_->select_at(space, offset));
    QCOMPARE(selected_path(*explorer_, nullptr), QString("2 partition (16 MiB)/sub/deeper/c.txt"));
    QCOMPARE(top_level(), contents);
}

// The user's cancel reaches the plug-in's walk: nothing is answered, and the walk is not kept as
// if it were whole, so the next question finds the file.
void tst_disk_positions::a_cancelled_search_is_not_kept()
{
    const QString path = image(kind::ext4);
    lvi* entered = enter(path);
    QVERIFY(entered);
    const unsigned int space = only_space(path);
    QVERIFY(space != 0);
    const unsigned long long offset = offset_of("data /sub/deeper/c.txt", path, 0);
    QVERIFY(offset > 0);

    cancel_token cancelled;
    cancelled.cancel();
    auto answer = std::make_shared<widget_impl::located>();
    explorer_->locate_item(static_cast<lvi*>(entered->child(0)), space, offset, answer, cancelled);
    QCOMPARE(answer->kind, qv::place_unknown);
    QVERIFY(answer->path.isEmpty());

    QVERIFY(explorer_->select_at(space, offset));
    QCOMPARE(selected_path(*explorer_, entered), QString("sub/deeper/c.txt"));
}

QTEST_MAIN(tst_disk_positions)
#include "tst_disk_positions.moc"
