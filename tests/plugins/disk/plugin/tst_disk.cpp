// The disk image plug-in loaded on its own and handed local files as the engine hands it items:
// what it declines, how it names partitions, and bad images (cut short, pointing past their end,
// corrupt, looping, and the fuzzer's finds), which must give traces and an empty or partial
// tree, never a crash, a hang or a runaway allocation: those are walked in a child process that is
// killed when it takes too long or grows too large.
#include "../common/child_run.h"
#include "../common/disk_kit.h"
#include "../common/loaded_plugin.h"
#include "../common/local_file_info.h"
#include "../common/path_landing.h"
#include "../../../recording_callbacks.h"

#include <qv/item.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using disk_kit::image_offset_of;
using disk_kit::kind;
using disk_kit::runs;

namespace {

struct walk_result {
    QStringList paths;  // every item, "/"-joined, with a "/" after folders
    QMap<QString, QString> times;  // path → modified(), for the items that have one
    int failed_reads = 0;
    QString traces;  // filled by walk_in_child
};

QByteArray serialised(const walk_result& result)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << result.paths << result.times << result.failed_reads << result.traces;
    return bytes;
}

walk_result deserialised(const QByteArray& bytes)
{
    walk_result result;
    QDataStream in(bytes);
    in >> result.paths >> result.times >> result.failed_reads >> result.traces;
    return result;
}

// TZ set for the life of the object, and set back after.
class zone_scope {
public:
    explicit zone_scope(const QByteArray& zone)
        : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~zone_scope()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

// Asks item for everything that an exact copy of it needs, as an export would; the answers
// themselves are other suites' concern.
void ask_details(qv::item& item)
{
    for (qv::time_kind kind = qv::time_modified; kind <= qv::time_created; ++kind) {
        qv::instant at{};
        item.time(kind, &at);
    }
    unsigned int mode = 0, sequence = 0;
    unsigned long long user = 0, group = 0, number = 0;
    item.mode(&mode);
    item.owner(&user, &group);
    item.identifier(&number, &sequence);
    item.link_target();
    item.state();
}

// Every item below items, each block read whole and its details asked for; the enumerator is
// released.
void walk(qv::enumerator<qv::item>* items, const QString& above, walk_result& result)
{
    if (!items)
        return;
    while (qv::item* item = items->next()) {
        const QString path = above + '/' + QString::fromUtf8(item->name());
        result.paths << path + (item->is_folder() ? "/" : "");
        if (const char* modified = item->modified())
            result.times.insert(path, QString::fromUtf8(modified));
        ask_details(*item);
        if (qv::enumerator<qv::rwb>* blocks = item->rwbs()) {
            while (qv::rwb* block = blocks->next()) {
                QByteArray bytes(qsizetype(std::min(block->size(), 1ull << 24)), Qt::Uninitialized);
                if (!block->read(0, bytes.data(), unsigned(bytes.size())))
                    ++result.failed_reads;
                block->destroy();
            }
            blocks->destroy();
        }
        if (item->is_folder())
            walk(item->children(), path, result);
        item->destroy();
    }
    items->destroy();
}

// Unpacks to standard output and keeps the result in memory, so nothing is written next to the
// compressed file.
QByteArray gunzipped(const QString& path)
{
    QProcess gzip;
    gzip.start("gzip", {"-dc", path});
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

// Counts the steps of a locate; lets it go on for allowed steps (all with -1).
class counting_progress final : public qv::progress {
public:
    explicit counting_progress(int allowed = -1) : allowed_(allowed) {}
    bool step(unsigned long long, unsigned long long total) override
    {
        ++steps;
        totals_known = totals_known && total > 0;
        return allowed_ < 0 || steps <= allowed_;
    }

    int steps = 0;
    bool totals_known = true;

private:
    int allowed_;
};

// What item's locate says of offset (qv::no_size: the start of the item's first extent):
// "<kind> <path>", with kind "unknown" for no answer. The item and the space are the first
// top-level item with extents and its space.
QString located(qv::enumerator<qv::item>* items, unsigned long long offset,
                qv::progress& progress, int space_shift = 0)
{
    static const char* const kinds[] = {"unknown", "item", "slack", "unallocated", "metadata",
                                        "outside"};
    QString answer = "no item with extents";
    while (qv::item* item = items ? items->next() : nullptr) {
        qv::extents* extents = answer.startsWith("no ") ? item->extents() : nullptr;
        if (extents && extents->count() > 0) {
            unsigned int space = 0, aux = 0;
            unsigned long long first = 0, length = 0;
            extents->get(0, &space, &aux, &first, &length);
            qv::place_kind kind = 99;
            const unsigned long long at = offset == qv::no_size ? first : offset;
            const char* path = item->locate(space + space_shift, at, &progress, &kind);
            answer = QString(kind < 6 ? kinds[kind] : "bad kind") +
                     (path ? " " + QString::fromUtf8(path) : QString());
        }
        qv::delete_destroyable()(extents);
        item->destroy();
    }
    if (items)
        items->destroy();
    return answer;
}

} // namespace

class tst_disk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void declines_what_is_not_a_disk_image_data();
    void declines_what_is_not_a_disk_image();
    void partitions_are_named_by_number_description_and_size_data();
    void partitions_are_named_by_number_description_and_size();
    void empty_exfat_lists_its_metadata_files();
    void logical_partitions_count_from_five();
    void large_tables_number_partitions_by_their_place();
    void bad_images_give_traces_not_crashes_data();
    void bad_images_give_traces_not_crashes();
    void path_patterns_lead_to_entries_data();
    void path_patterns_lead_to_entries();
    void fuzzer_finds_stay_fixed_data();
    void fuzzer_finds_stay_fixed();
    void ext_times_are_what_debugfs_shows_data();
    void ext_times_are_what_debugfs_shows();
    void iso9660_times_are_utc_in_every_zone_data();
    void iso9660_times_are_utc_in_every_zone();
    void locate_names_what_lies_at_a_position_data();
    void locate_names_what_lies_at_a_position();
    void locate_answers_for_its_own_space_only();
    void locate_names_a_deleted_file_by_its_row_name();
    void locate_stops_when_asked_and_answers_later();

private:
    // open on path; the info's destroy count in destroyed.
    qv::enumerator<qv::item>* open(const QString& path, int* destroyed = nullptr);
    // open and walk on path in a child process, which a hang or a runaway allocation there
    // fails within seconds, and ask what lies at the first item's first extent; the traces of
    // the walk come with the result. Empty when the child failed.
    std::optional<walk_result> walk_in_child(const QString& path);
    QString image(kind k);

    loaded_plugin plugin_;
    recording_callbacks callbacks_;
    QTemporaryDir work_;
    // Paths of the images built so far, by kind. The files lie in work_ and go away with it.
    QMap<kind, QString> images_;
};

void tst_disk::initTestCase()
{
    plugin_.load(DISK_PLUGIN);
    if (QTest::currentTestFailed())
        return;
    auto id = reinterpret_cast<qv_id_fn>(plugin_.resolve("id"));
    QVERIFY(id && !plugin_.resolve("root"));
    QCOMPARE(QByteArray(id()), QByteArray("disk"));
    QVERIFY(work_.isValid());
    QVERIFY(disk_kit::make_tree(work_.filePath("tree")));
}

void tst_disk::cleanupTestCase()
{
    plugin_.unload();
}

qv::enumerator<qv::item>* tst_disk::open(const QString& path, int* destroyed)
{
    auto* info = new local_file_info(path, local_file_info::with_siblings);
    qv::enumerator<qv::item>* items = plugin_.open(info, &callbacks_);
    if (destroyed)
        *destroyed = info->destroyed;
    // The plug-in releases info only when it accepts; the test frees the object either way.
    delete info;
    return items;
}

std::optional<walk_result> tst_disk::walk_in_child(const QString& path)
{
    const child_result child = run_in_child(
        [&] {
            callbacks_.traces.clear();
            walk_result result;
            walk(open(path), QString(), result);
            result.traces = callbacks_.traces;
            // Where a file system is found, this walks it whole.
            counting_progress progress;
            located(open(path), qv::no_size, progress);
            return serialised(result);
        },
        20, 400);
    if (!child.failure.isEmpty()) {
        qWarning().noquote() << "walking" << path << child.failure;
        return std::nullopt;
    }
    return deserialised(child.output);
}

QString tst_disk::image(kind k)
{
    // Building an image is done once per kind. A failure is not stored, so the next call tries
    // again.
    if (!images_.contains(k)) {
        const QString path = work_.filePath(QString("%1.img").arg(disk_kit::name_of(k)));
        if (!disk_kit::make_image(k, work_.filePath("tree"), path))
            return QString();
        images_[k] = path;
    }
    return images_[k];
}

void tst_disk::declines_what_is_not_a_disk_image_data()
{
    QTest::addColumn<QStringList>("make");  // a shell command that writes "$0"
    QTest::newRow("text") << QStringList{"printf 'just text\\n' > \"$0\""};
    QTest::newRow("empty") << QStringList{": > \"$0\""};
    QTest::newRow("random bytes") << QStringList{"head -c 1048576 /dev/urandom > \"$0\""};
    // The archive is made from inside the work folder so that its entries start at "tree"; the
    // target stays valid after the cd because its path is absolute.
    QTest::newRow("zip") << QStringList{"cd \"$1\" && zip -q -r \"$0\" tree"};
    QTest::newRow("tar.gz") << QStringList{"tar -czf \"$0\" -C \"$1\" tree"};
    QTest::newRow("7z") << QStringList{"7zz a -bd -bso0 \"$0\" \"$1/tree\""};
}

void tst_disk::declines_what_is_not_a_disk_image()
{
    QFETCH(QStringList, make);
    const QString path = work_.filePath(QString("not-an-image-%1").arg(QTest::currentDataTag()));
    // zip and 7z add to an archive that already exists, so a leftover would change what the row
    // tests.
    QFile::remove(path);
    // After -c and the script, sh takes the next arguments as $0 and $1: here the file to write
    // and the work folder.
    QVERIFY(disk_kit::run("sh", {"-c", make.first(), path, work_.path()}));
    // Starts at -1 so that the 0 expected below can only come from open(): a plug-in that declines
    // must leave the info unreleased.
    int destroyed = -1;
    QCOMPARE(open(path, &destroyed), nullptr);
    QCOMPARE(destroyed, 0);
}

void tst_disk::partitions_are_named_by_number_description_and_size_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<QStringList>("names");
    // With sectors of 512 bytes, 0-2047 is 1 MiB, and each 16 MiB partition takes 32768 sectors:
    // 2048 + 2 * 32768 = 67584, where the last gap begins. Its 14336 sectors are 7 MiB. The
    // closing "/" says that the partition opens as a folder.
    QTest::newRow("MBR") << kind::mbr
                         << QStringList{
                                "/Unallocated 0-2047 (1 MiB)", "/1 Win95 FAT32 (0x0c) (16 MiB)/",
                                "/2 Linux (0x83) (16 MiB)/", "/Unallocated 67584-81919 (7 MiB)"};
    QTest::newRow("GPT") << kind::gpt
                         << QStringList{"/Unallocated 0-2047 (1 MiB)", "/1 partition (16 MiB)/",
                                        "/2 partition (16 MiB)/",
                                        "/Unallocated 67584-81919 (7 MiB)"};
}

void tst_disk::partitions_are_named_by_number_description_and_size()
{
    QFETCH(kind, image_kind);
    QFETCH(QStringList, names);
    walk_result result;
    walk(open(image(image_kind)), QString(), result);
    QStringList top;
    for (const QString& path : result.paths) {
        // Keeps the top level: "/x" has one slash, and "/x/" has two with one at the end.
        // "/x/a.txt" also has two but does not end in one, and "/x/sub/" has three.
        if (path.count('/') == 1 || (path.count('/') == 2 && path.endsWith('/')))
            top << path;
    }
    QCOMPARE(top, names);
    QCOMPARE(result.failed_reads, 0);
}

// mkfs.exfat writes no files, only the allocation bitmap and the up-case table, which are shown
// (as fls shows them) and read; TSK's virtual files ($MBR, $FAT1, $OrphanFiles) are not.
void tst_disk::empty_exfat_lists_its_metadata_files()
{
    const QString path = work_.filePath("exfat.img");
    QVERIFY(disk_kit::run("truncate", {"-s", "8M", path}));
    QVERIFY(disk_kit::run("mkfs.exfat", {path}));
    qv::enumerator<qv::item>* items = open(path);
    QVERIFY(items);
    walk_result result;
    walk(items, QString(), result);
    // Neither path ends in "/", so both must be listed as files, and in this order.
    QCOMPARE(result.paths, (QStringList{"/$ALLOC_BITMAP", "/$UPCASE_TABLE"}));
    QCOMPARE(result.failed_reads, 0);
}

// Two logical partitions in a chain of extended tables, without file systems: files named as
// Linux names them, with the gaps between them as unallocated space.
void tst_disk::logical_partitions_count_from_five()
{
    const QString path = work_.filePath("logical.img");
    // The extended partition (type 5) starts at 34816 and holds both logical ones. The first ends
    // at 36864 + 8192 = 45056 and the second at 47104 + 8192 = 55296, which gives the gaps
    // expected below. The extended partition itself is not listed.
    const QString table = "label: dos\nstart=2048, size=32768, type=c\n"
                          "start=34816, size=40000, type=5\nstart=36864, size=8192, type=83\n"
                          "start=47104, size=8192, type=83\n";
    // The table is printf's format string, so it must not contain a percent sign.
    const QString make = "truncate -s 40M \"$0\" && printf \"$1\" | sfdisk -q \"$0\"";
    QVERIFY(disk_kit::run("sh", {"-c", make, path, table}));
    walk_result result;
    walk(open(path), QString(), result);
    const QStringList expected = {
        "/Unallocated 0-2047 (1 MiB)",      "/1 Win95 FAT32 (0x0c) (16 MiB)",
        "/Unallocated 34816-36863 (1 MiB)", "/5 Linux (0x83) (4 MiB)",
        "/Unallocated 45056-47103 (1 MiB)", "/6 Linux (0x83) (4 MiB)",
        "/Unallocated 55296-81919 (13 MiB)"};
    QCOMPARE(result.paths, expected);
    QCOMPARE(result.failed_reads, 0);
}

// 300 partitions of 8 KiB without file systems: more than TSK numbers in its 8 bits, and more
// than the plug-in looks for file systems in.
void tst_disk::large_tables_number_partitions_by_their_place()
{
    const QString path = work_.filePath("large-table.img");
    QString table = "label: gpt\ntable-length: 300\nfirst-lba: 128\n";
    for (int i = 0; i < 300; ++i)
        table += QString("start=%1, size=16\n").arg(128 + i * 16);
    const QString make = "truncate -s 4M \"$0\" && printf \"$1\" | sfdisk -q \"$0\"";
    QVERIFY(disk_kit::run("sh", {"-c", make, path, table}));
    callbacks_.traces.clear();
    walk_result result;
    walk(open(path), QString(), result);
    QStringList expected = {"/Unallocated 0-127 (64 KiB)"};
    for (int i = 1; i <= 300; ++i)
        expected << QString("/%1 partition (8 KiB)").arg(i);
    expected << "/Unallocated 4928-8191 (1.6 MiB)";
    QCOMPARE(result.paths, expected);
    QVERIFY2(callbacks_.traces.contains("more than 256 partitions"), qPrintable(callbacks_.traces));
}

void tst_disk::bad_images_give_traces_not_crashes_data()
{
    QTest::addColumn<kind>("source");
    QTest::addColumn<QString>("damage");  // a shell command on "$0", the image
    QTest::addColumn<QString>("trace");   // a text that the traces contain
    QTest::addColumn<QStringList>("still_listed");
    QTest::newRow("ext4 cut short") << kind::ext4 << "truncate -s 2M \"$0\""
                                    << "the image ends before its contents do"
                                    << QStringList{"/a.txt"};
    QTest::newRow("partition past the end") << kind::mbr << "truncate -s 20M \"$0\""
                                            << "the image ends before its contents do"
                                            << QStringList{"/1 Win95 FAT32 (0x0c) (16 MiB)/a.txt"};
    QTest::newRow("partition starting past the end") << kind::mbr << "truncate -s 10M \"$0\""
                                                     << "the partition table points past the end"
                                                     << QStringList();
    QTest::newRow("folder that contains itself")
        << kind::ext4 << "debugfs -w -R 'link /sub /sub/deeper/loop' \"$0\""
        << "folder loop contains itself" << QStringList{"/sub/deeper/c.txt"};
    QTest::newRow("FAT with its root cluster count wrecked")
        << kind::fat << "printf '\\377\\377' | dd of=\"$0\" bs=1 seek=17 conv=notrunc status=none"
        << "" << QStringList();
    // TSK would allocate the size that an inline file claims: 4 GB here.
    QTest::newRow("ext4 file claiming gigabytes of inline data")
        << kind::ext4
        << "debugfs -w -R 'feature inline_data' \"$0\" && "
           "debugfs -w -R 'set_inode_field /a.txt flags 0x10000000' \"$0\" && "
           "debugfs -w -R 'set_inode_field /a.txt size 0xFF000000' \"$0\""
        << "claims 4278190080 bytes of inline data"
        << QStringList{"/a.txt", "/with space.txt", "/sub/deeper/c.txt"};
}

void tst_disk::bad_images_give_traces_not_crashes()
{
    QFETCH(kind, source);
    QFETCH(QString, damage);
    QFETCH(QString, trace);
    QFETCH(QStringList, still_listed);
    const QString path = work_.filePath("damaged.img");
    QFile::remove(path);
    QVERIFY(QFile::copy(image(source), path));
    QVERIFY(disk_kit::run("sh", {"-c", damage, path}));
    const std::optional<walk_result> result = walk_in_child(path);
    QVERIFY(result);
    QVERIFY2(result->traces.contains(trace), qPrintable(result->traces));
    for (const QString& listed : still_listed)
        QVERIFY2(result->paths.contains(listed), qPrintable(result->paths.join('\n')));
}

void tst_disk::path_patterns_lead_to_entries_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<bool>("delete_a");  // a.txt removed with debugfs rm first (ext4 only)
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("leads_to");
    QTest::newRow("ext4 file") << kind::ext4 << false << "/sub/deeper/c.txt" << "sub/deeper/c.txt";
    QTest::newRow("ext4 folder, trailing /") << kind::ext4 << false << "/sub/" << "sub";
    // consumed_by() ignores case, so for this to lead nowhere the item's own pattern must insist
    // on the exact case. The FAT row below expects the opposite.
    QTest::newRow("ext4 names keep their case") << kind::ext4 << false << "/SUB/b.bin" << "";
    QTest::newRow("a name's front is not the name") << kind::ext4 << false << "/a.tx" << "";
    QTest::newRow("FAT names ignore case") << kind::fat << false << "/SUB/DEEPER/C.TXT"
                                           << "sub/deeper/c.txt";
    QTest::newRow("partition by number") << kind::gpt << false << "/2/sub/b.bin"
                                         << "2 partition (16 MiB)/sub/b.bin";
    QTest::newRow("partition by name") << kind::gpt << false << "/1 partition (16 MiB)/a.txt"
                                       << "1 partition (16 MiB)/a.txt";
    // A deleted file is shown with " (deleted)" after its name; its pattern must accept the path
    // with and without that addition.
    QTest::newRow("deleted, by its name") << kind::ext4 << true << "/a.txt" << "a.txt (deleted)";
    QTest::newRow("deleted, as shown") << kind::ext4 << true << "/a.txt (deleted)"
                                       << "a.txt (deleted)";
}

void tst_disk::path_patterns_lead_to_entries()
{
    QFETCH(kind, image_kind);
    QFETCH(bool, delete_a);
    QFETCH(QString, path);
    QFETCH(QString, leads_to);
    QString file = image(image_kind);
    if (delete_a) {
        // The removal is done on a copy, because image() hands the same file to later rows and
        // tests.
        file = work_.filePath("deleted.img");
        QFile::remove(file);
        QVERIFY(QFile::copy(image(image_kind), file));
        QVERIFY(disk_kit::run("debugfs", {"-w", "-R", "rm /a.txt", file}));
    }
    QCOMPARE(landing(open(file), path), leads_to);
}

void tst_disk::fuzzer_finds_stay_fixed_data()
{
    QTest::addColumn<QString>("file");
    // One row per file, named after it: another image is covered as soon as its *.img.gz lies in
    // the folder.
    for (const QFileInfo& found : QDir(REGRESSIONS_DIR).entryInfoList({"*.img.gz"}, QDir::Files))
        QTest::newRow(qPrintable(found.fileName())) << found.filePath();
}

void tst_disk::fuzzer_finds_stay_fixed()
{
    QFETCH(QString, file);
    const QString path = work_.filePath("found.img");
    QFile image(path);
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write(gunzipped(file));
    image.close();
    QVERIFY(walk_in_child(path));
}

void tst_disk::ext_times_are_what_debugfs_shows_data()
{
    QTest::addColumn<QString>("make");  // a shell command that writes the image "$0" of tree "$1"
    QTest::addColumn<QString>("a_time");  // a.txt's time; every other file keeps the tree's
    const QString ext4 = "mke2fs -q -t ext4 -d \"$1\" \"$0\" 16M && ";
    const QString set = "debugfs -w -R 'set_inode_field /a.txt %1' \"$0\"";
    QTest::newRow("before 1970") << ext4 + set.arg("mtime @-86400") << "1969-12-31T00:00:00Z";
    QTest::newRow("after 2038") << ext4 + set.arg("mtime @4354732800") << "2107-12-31T00:00:00Z";
    QTest::newRow("hundredths of a second")
        << ext4 + set.arg("mtime_extra 0x3b9aca00") << "2011-03-04T05:06:08.25Z";
    // 30 bits of nanoseconds hold more than a second: the fraction is dropped, the seconds kept.
    QTest::newRow("nanoseconds out of range")
        << ext4 + set.arg("mtime_extra 0xfffffffc") << "2011-03-04T05:06:08Z";
    // An inode of 128 bytes has no extra part: its seconds are signed 32 bits alone.
    QTest::newRow("before 1970, 128-byte inodes")
        << "mke2fs -q -t ext2 -I 128 -d \"$1\" \"$0\" 16M && " + set.arg("mtime @-86400")
        << "1969-12-31T00:00:00Z";
}

void tst_disk::ext_times_are_what_debugfs_shows()
{
    QFETCH(QString, make);
    QFETCH(QString, a_time);
    const QString path = work_.filePath("times.img");
    QFile::remove(path);
    QVERIFY(disk_kit::run("sh", {"-c", make, path, work_.filePath("tree")}));
    walk_result result;
    walk(open(path), QString(), result);
    const QString tree_time = disk_kit::source_time().toString(Qt::ISODate);
    for (const QString file : {"/a.txt", "/with space.txt", "/empty.txt", "/big.bin",
                               "/sparse.bin", "/sub/deeper/c.txt"})
        QCOMPARE(result.times.value(file), file == "/a.txt" ? a_time : tree_time);
}

void tst_disk::iso9660_times_are_utc_in_every_zone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("record_offset");  // a.txt's record rewritten at this offset from UTC,
                                             // in quarters of an hour
    QTest::newRow("UTC") << QByteArray("UTC") << 0;
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << 0;
    QTest::newRow("Berlin, recorded at +01:00") << QByteArray("Europe/Berlin") << 4;
    QTest::newRow("New York, recorded at -05:30") << QByteArray("America/New_York") << -22;
}

void tst_disk::iso9660_times_are_utc_in_every_zone()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, record_offset);
    const QString path = work_.filePath("zoned.iso");
    QFile::remove(path);
    QVERIFY(QFile::copy(image(kind::iso), path));
    if (record_offset != 0)
        QVERIFY(disk_kit::shift_iso9660_record("a.txt", record_offset, path));
    const zone_scope in_zone(zone);
    walk_result result;
    walk(open(path), QString(), result);
    const QString tree_time = disk_kit::source_time().toString(Qt::ISODate);
    QCOMPARE(result.times.value("/a.txt"), tree_time);
    QCOMPARE(result.times.value("/sub/deeper/c.txt"), tree_time);
}

void tst_disk::locate_names_what_lies_at_a_position_data()
{
    QTest::addColumn<kind>("image_kind");
    QTest::addColumn<unsigned long long>("fs_offset");  // of the file system the position is in
    // "data <path>": the first byte of the file's data (istat); "slack <path>": the byte after
    // the file's last; "byte <n>": byte n of the file system (of the image when fs_offset is 0);
    // "free": the last unit that blkls lists as unallocated.
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("answer");
    const unsigned long long fat = disk_kit::fat_partition_offset;
    const unsigned long long ext4 = disk_kit::ext4_partition_offset;
    QTest::newRow("FAT, deep file") << kind::fat << 0ull << "data /sub/deeper/c.txt"
                                    << "item /sub/deeper/c.txt";
    QTest::newRow("FAT, folder") << kind::fat << 0ull << "data /sub/deeper"
                                 << "item /sub/deeper";
    QTest::newRow("FAT, slack") << kind::fat << 0ull << "slack /big.bin" << "slack /big.bin";
    QTest::newRow("FAT, boot sector") << kind::fat << 0ull << "byte 0" << "metadata ";
    QTest::newRow("FAT, free") << kind::fat << 0ull << "free" << "unallocated ";
    QTest::newRow("ext4, file") << kind::ext4 << 0ull << "data /sub/b.bin" << "item /sub/b.bin";
    QTest::newRow("ext4, superblock") << kind::ext4 << 0ull << "byte 1024" << "metadata ";
    QTest::newRow("ext4, free") << kind::ext4 << 0ull << "free" << "unallocated ";
    QTest::newRow("GPT, FAT partition, deep file")
        << kind::gpt << fat << "data /sub/deeper/c.txt" << "item /1/sub/deeper/c.txt";
    QTest::newRow("GPT, ext4 partition, deep file")
        << kind::gpt << ext4 << "data /sub/deeper/c.txt" << "item /2/sub/deeper/c.txt";
    QTest::newRow("GPT, ext4 partition, slack") << kind::gpt << ext4 << "slack /big.bin"
                                                << "slack /2/big.bin";
    QTest::newRow("GPT, ext4 partition, superblock") << kind::gpt << ext4 << "byte 1024"
                                                     << "metadata /2";
    QTest::newRow("GPT, ext4 partition, free") << kind::gpt << ext4 << "free"
                                               << "unallocated /2";
    QTest::newRow("GPT, header") << kind::gpt << 0ull << "byte 512" << "metadata ";
    QTest::newRow("GPT, gap before the partitions")
        << kind::gpt << 0ull << "byte 20480" << "unallocated /Unallocated 0-2047";
    QTest::newRow("GPT, gap after the partitions")
        << kind::gpt << 0ull << "byte 36700160" << "unallocated /Unallocated 67584-81919";
    QTest::newRow("past the image") << kind::gpt << 0ull << "byte 41943040" << "outside ";
}

// The answer's path leads through the items' patterns to the item named; the tools tell where
// each position lies.
void tst_disk::locate_names_what_lies_at_a_position()
{
    QFETCH(kind, image_kind);
    QFETCH(unsigned long long, fs_offset);
    QFETCH(QString, position);
    QFETCH(QString, answer);
    const QString path = image(image_kind);
    QVERIFY(!path.isEmpty());
    const QString what = position.section(' ', 0, 0);
    const QString argument = position.section(' ', 1);
    unsigned long long offset = 0;
    if (what == "byte") {
        offset = fs_offset + argument.toULongLong();
    } else if (what == "free") {
        offset = disk_kit::last_free_unit(path, fs_offset);
        QVERIFY(offset > fs_offset);
    } else {
        const runs file_runs =
            disk_kit::runs_of(path, fs_offset, disk_kit::inode_of(path, fs_offset, argument));
        QVERIFY2(!file_runs.isEmpty(), qPrintable(argument));
        const unsigned long long size = QFileInfo(work_.filePath("tree") + argument).size();
        offset = what == "data" ? file_runs.first().first : image_offset_of(file_runs, size);
        QVERIFY(offset > 0);
    }

    counting_progress progress;
    QCOMPARE(located(open(path), offset, progress), answer);
    const QString named = answer.section(' ', 1);
    if (answer.startsWith("item") || answer.startsWith("slack")) {
        const QString landed = landing(open(path), named);
        QVERIFY2(landed.endsWith(named.section('/', -1)), qPrintable(landed));
        QVERIFY(progress.steps > 0);
        QVERIFY(progress.totals_known);
    }
}

// a.txt's cluster still holds its bytes after mdel (which overwrites the first letter of its
// name); no live file has taken it.
void tst_disk::locate_names_a_deleted_file_by_its_row_name()
{
    const QString path = work_.filePath("deleted.img");
    QFile::remove(path);
    QVERIFY(QFile::copy(image(kind::fat), path));
    const QString inode = disk_kit::inode_of(path, 0, "/a.txt");
    QVERIFY(disk_kit::run("mdel", {"-i", path, "::a.txt"}));
    const runs file_runs = disk_kit::runs_of(path, 0, inode);
    QVERIFY(!file_runs.isEmpty());
    counting_progress progress;
    QCOMPARE(located(open(path), file_runs.first().first, progress),
             QString("item /_.txt (deleted)"));
    QCOMPARE(landing(open(path), "/_.txt (deleted)"), QString("_.txt (deleted)"));
}

void tst_disk::locate_answers_for_its_own_space_only()
{
    counting_progress progress;
    QCOMPARE(located(open(image(kind::fat)), 0, progress, 1), QString("unknown"));
    QCOMPARE(progress.steps, 0);
}

// A walk that was stopped is not kept as if it were whole: the next question walks again.
void tst_disk::locate_stops_when_asked_and_answers_later()
{
    const QString path = image(kind::ext4);
    const QString file = "/sub/deeper/c.txt";
    const unsigned long long offset =
        disk_kit::runs_of(path, 0, disk_kit::inode_of(path, 0, file)).value(0).first;
    QVERIFY(offset > 0);
    qv::enumerator<qv::item>* items = open(path);
    QVERIFY(items);
    std::vector<qv::item*> top;
    while (qv::item* item = items->next())
        top.push_back(item);
    items->destroy();
    qv::item* asked = nullptr;
    unsigned int space = 0;
    for (qv::item* item : top) {
        if (qv::extents* extents = asked ? nullptr : item->extents()) {
            unsigned int aux = 0;
            unsigned long long first = 0, length = 0;
            if (extents->count() > 0) {
                extents->get(0, &space, &aux, &first, &length);
                asked = item;
            }
            extents->destroy();
        }
    }
    QVERIFY(asked);

    counting_progress stopping(2);
    qv::place_kind kind = 99;
    QCOMPARE(asked->locate(space, offset, &stopping, &kind), nullptr);
    QCOMPARE(kind, qv::place_unknown);
    QCOMPARE(stopping.steps, 3);
    counting_progress going_on;
    const char* answer = asked->locate(space, offset, &going_on, &kind);
    QCOMPARE(kind, qv::place_item);
    QCOMPARE(QString::fromUtf8(answer), file);
    QVERIFY(going_on.steps > 3);
    // Learnt once, kept for the image: another item of it answers without a walk.
    counting_progress kept;
    QCOMPARE(QString::fromUtf8(top.back()->locate(space, offset, &kept, &kind)), file);
    QCOMPARE(kept.steps, 0);
    for (qv::item* item : top)
        item->destroy();
}

QTEST_MAIN(tst_disk)
#include "tst_disk.moc"
