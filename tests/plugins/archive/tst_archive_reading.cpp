// The archive plug-in's open, tree and reads, called as the engine calls them over archives in
// memory that the standard tools make at test time: what is declined and how cheaply, names that
// are not UTF-8, paths listed twice, folders made from paths, links, what each format keeps of
// an entry's times, mode and owner, reads again from the start and out of order, one pass over a
// compressed tar, and the inputs that the fuzz target found troublesome.
#include "archive_tools.h"
#include "archive_walk.h"
#include "volume_name.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <clocale>
#include <filesystem>

namespace {

QByteArray random_bytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

std::string contents_of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The sizes of the spool files that this process holds in folder: a spool leaves its folder as
// soon as it is made and lives on as an open file, as large as it has been filled.
QList<qint64> open_spools(const QString& folder)
{
    namespace fs = std::filesystem;
    QList<qint64> sizes;
    std::error_code error;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", error)) {
        const QString target = QString::fromStdString(fs::read_symlink(fd.path(), error).string());
        if (target.startsWith(folder + "/qv-archive-"))
            sizes << static_cast<qint64>(fs::file_size(fd.path(), error));
    }
    return sizes;
}

// count bytes of block at offset; "(read failed)" when the read fails.
std::string read_at(qv::rwb& block, unsigned long long offset, unsigned int count)
{
    std::string bytes(count, '\0');
    return block.read(offset, bytes.data(), count) ? bytes : "(read failed)";
}

// The whole block, read in order in pieces of piece bytes, as an export reads it.
std::string read_whole(qv::rwb& block, unsigned int piece)
{
    std::string bytes;
    for (unsigned long long done = 0; done < block.size();) {
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(piece, block.size() - done));
        const std::string part = read_at(block, done, count);
        if (part.size() != count)
            return bytes + part;
        bytes += part;
        done += count;
    }
    return bytes;
}

// The times of an item that the archive keeps, as the letters m, a, c and b (modified, accessed,
// changed, created).
QString time_kinds_of(qv::item& item)
{
    QString kinds;
    for (qv::time_kind kind = qv::time_modified; kind <= qv::time_created; ++kind) {
        qv::instant at{};
        if (item.time(kind, &at))
            kinds += "macb"[kind];
    }
    return kinds;
}

// The modification time as "seconds.nanoseconds"; "" for none.
QString modified_of(qv::item& item)
{
    qv::instant at{};
    if (!item.time(qv::time_modified, &at))
        return QString();
    return QStringLiteral("%1.%2").arg(at.seconds).arg(at.nanoseconds, 9, 10, QChar('0'));
}

// "user:group", or "" when the item has no owner.
QString owner_of(qv::item& item)
{
    unsigned long long user = 0, group = 0;
    return item.owner(&user, &group) ? QStringLiteral("%1:%2").arg(user).arg(group) : QString();
}

// The mode, or -1 when the item has none.
int mode_of(qv::item& item)
{
    unsigned int mode = 0;
    return item.mode(&mode) ? static_cast<int>(mode) : -1;
}

// Points $TMPDIR, where spools are made, at a folder of the test while it lives.
class spool_folder {
public:
    explicit spool_folder(const QString& path) : path_(path), before_(qgetenv("TMPDIR"))
    {
        QDir().mkpath(path);
        qputenv("TMPDIR", path.toUtf8());
    }
    ~spool_folder() { qputenv("TMPDIR", before_); }
    const QString& path() const { return path_; }

private:
    QString path_;
    QByteArray before_;
};

// The items of a walk as "path size data" lines, folders as "path/".
QStringList lines_of(const walk_result& walk)
{
    QStringList lines;
    for (const auto& [path, item] : walk.items) {
        if (!path.empty() && path.back() == '/')
            lines << QString::fromStdString(path);
        else
            lines << QString::fromStdString(path + " " + std::to_string(item.first) + " " + item.second)
                         .replace(QChar(0), QChar('@'));
    }
    return lines;
}

} // namespace

class tst_archive_reading : public QObject {
    Q_OBJECT

private slots:
    void init();
    void declines_what_is_no_archive_after_its_first_bytes_data();
    void declines_what_is_no_archive_after_its_first_bytes();
    void leaves_a_disk_image_to_its_plugin_data();
    void leaves_a_disk_image_to_its_plugin();
    void a_description_without_its_header_lists_its_paths();
    void tree_data();
    void tree();
    void names_keep_their_letters_under_the_c_locale_data();
    void names_keep_their_letters_under_the_c_locale();
    void a_hard_link_to_a_missing_member_has_nothing_to_read();
    void what_the_format_keeps_data();
    void what_the_format_keeps();
    void links_and_special_files_data();
    void links_and_special_files();
    void a_read_from_the_start_again_makes_no_copy_data();
    void a_read_from_the_start_again_makes_no_copy();
    void a_spool_fills_only_as_far_as_it_is_read();
    void reads_an_entry_out_of_order_from_a_spool();
    void an_export_in_order_decompresses_once();
    void damaged_data_fails_the_read_of_its_file_data();
    void damaged_data_fails_the_read_of_its_file();
    void a_copy_leaves_its_file_system_room();
    void fuzz_findings_data();
    void fuzz_findings();
    void an_entry_finds_only_its_siblings_data();
    void an_entry_finds_only_its_siblings();
    void volume_names_follow_the_tools_data();
    void volume_names_follow_the_tools();

private:
    QString made(const QString& command, const QString& name);

    std::unique_ptr<QTemporaryDir> work_;
};

void tst_archive_reading::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
}

QString tst_archive_reading::made(const QString& command, const QString& name)
{
    const QString failure = run_in(work_->path(), command);
    return failure.isEmpty() ? work_->filePath(name) : failure;
}

void tst_archive_reading::declines_what_is_no_archive_after_its_first_bytes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("most_read");
    const qint64 bids = 1 << 20;
    QTest::newRow("text") << QByteArray("just some text\n").repeated(100000) << bids;
    QTest::newRow("one byte") << QByteArray("P") << bids;
    QTest::newRow("zip signature, then nothing") << QByteArray("PK\x03\x04", 4) << bids;
    QTest::newRow("gzip signature, then garbage") << QByteArray("\x1f\x8b").append(QByteArray(5000, 'x')) << bids;
    QTest::newRow("zeros") << QByteArray(1 << 20, '\0') << bids;
    QTest::newRow("random bytes") << random_bytes(16 << 20) << bids;
    QTest::newRow("a program's stub without an archive")
        << QByteArray("MZ").append(random_bytes(4 << 20)) << bids;
    // mtree's bidder takes them for paths: only its listing, which reads the text, finds that no
    // line names a type.
    QTest::newRow("lone words, as a description without its types")
        << QByteArray("word\n").repeated(300000) << qint64(2 * 1500000);
}

// Only what libarchive's bidders look at is read from what is not an archive (the first bytes,
// the end where a zip's directory would be, and behind a program's stub as far as a
// self-extractor's archive may begin), never the whole; a damaged head is declined with a trace.
void tst_archive_reading::declines_what_is_no_archive_after_its_first_bytes()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, most_read);
    const walk_result walk = walk_archive(data.toStdString());
    QVERIFY(!walk.opened);
    QVERIFY2(walk.bytes_read <= static_cast<unsigned long long>(most_read),
             qPrintable(QString::number(walk.bytes_read)));
}

void tst_archive_reading::leaves_a_disk_image_to_its_plugin_data()
{
    QTest::addColumn<QString>("make");
    // Each image ends in a zip, which libarchive's zip bidder finds from the end.
    const QString zip = "mkdir t && printf data >t/f && zip -qr x.zip t && ";
    QTest::newRow("FAT") << zip + "mkfs.vfat -C fat.img 200 >/dev/null && cat fat.img x.zip >image";
    QTest::newRow("ext4, which begins with zero blocks")
        << zip + "mke2fs -q -t ext4 -d t e.img 256k && cat e.img x.zip >image";
    QTest::newRow("partition table")
        << zip + "truncate -s 2M p.img && echo 'start=2048, type=83' | sfdisk -q p.img && cat p.img x.zip >image";
}

// Data that the disk plug-in reads goes on to it, although a bidder of libarchive would take it.
void tst_archive_reading::leaves_a_disk_image_to_its_plugin()
{
    QFETCH(QString, make);
    const QString path = made(make, "image");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const walk_result walk = walk_archive(contents_of(path), "x", "image");
    QVERIFY(!walk.opened);
}

// An mtree description is listed from its lines also without its "#mtree" header; its files'
// data lies on the machine that wrote it, which is never read here.
void tst_archive_reading::a_description_without_its_header_lists_its_paths()
{
    const QString path = made("mkdir -p t/sub && printf data >t/sub/f && : >t/empty && "
                              "bsdtar --format=mtree -cf - t | sed 1d >x.mtree && bsdtar -tf x.mtree >names",
                              "x.mtree");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(contents_of(path).rfind("#mtree", 0) == std::string::npos);
    const walk_result walk = walk_archive(contents_of(path), "x", "x.mtree");
    QVERIFY2(walk.opened, walk.traces.c_str());
    QStringList expected;
    for (QString name : QString::fromStdString(contents_of(work_->filePath("names"))).split('\n', Qt::SkipEmptyParts))
        expected << name.remove(0, 2) + (name.endsWith("sub") || name.endsWith("t") ? "/" : "");
    expected.sort();
    QStringList listed;
    for (const auto& [name, item] : walk.items)
        listed << QString::fromStdString(name);
    QCOMPARE(listed, expected);
    QCOMPARE(walk.items.at("t/empty").first, 0);
    QCOMPARE(walk.items.at("t/sub/f").first, 4);
    QVERIFY2(walk.traces.find("cannot read f in x.mtree") != std::string::npos, walk.traces.c_str());
}

void tst_archive_reading::tree_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QStringList>("expected");
    const QString files = "mkdir -p t/a/b && printf one >t/a/b/c.txt && printf two >t/d.txt && ";

    QTest::newRow("zip without folder entries")
        << files + "cd t && zip -qrD ../x.zip a d.txt" << "x.zip"
        << QStringList{"a/", "a/b/", "a/b/c.txt 3 one", "d.txt 3 two"};
    QTest::newRow("path listed twice: the last wins")
        << files + "cd t && bsdtar -cf ../x.tar d.txt && printf second >d.txt && bsdtar -rf ../x.tar d.txt"
        << "x.tar" << QStringList{"d.txt 6 second"};
    // Both are shown, the file under a marked name (before its extension).
    QTest::newRow("file, then a folder at its path")
        << "mkdir -p t && printf f >t/p && bsdtar -cf x.tar -C t p && rm t/p && mkdir t/p && printf g >t/p/q"
           " && bsdtar -rf x.tar -C t p/q" << "x.tar" << QStringList{"p (file) 1 f", "p/", "p/q 1 g"};
    const QString file_and_folder = "mkdir -p t/d && printf f >t/same.txt && printf c >t/d/child.txt && cd t && ";
    QTest::newRow("folder, then a file at its path, in a zip")
        << file_and_folder + "bsdtar --format zip -cf ../x.zip -s ',^d,same.txt,' d/child.txt same.txt"
        << "x.zip" << QStringList{"same (file).txt 1 f", "same.txt/", "same.txt/child.txt 1 c"};
    QTest::newRow("file, folder and a file named like the marked one")
        << file_and_folder + "printf m >'same (file).txt' && "
           "bsdtar -cf ../x.tar -s ',^d,same.txt,' same.txt d/child.txt 'same (file).txt'"
        << "x.tar" << QStringList{"same (file 2).txt 1 f", "same (file).txt 1 m", "same.txt/", "same.txt/child.txt 1 c"};
    // Beyond the first size of the index of names: each name is still found once it has grown.
    QStringList many{"a/", "b/"};
    for (int i = 1; i <= 1500; ++i)
        many << QString("a/%1 0 ").arg(i) << QString("b/%1 0 ").arg(i);
    many.replace(many.indexOf("a/7 0 "), "a/7 3 new");
    many.sort();
    QTest::newRow("many names, one listed again after them")
        << "mkdir -p t/a t/b && cd t && for i in $(seq 1500); do : >a/$i; : >b/$i; done && "
           "bsdtar -cf ../x.tar a b && printf new >a/7 && bsdtar -rf ../x.tar a/7"
        << "x.tar" << many;
    // Bytes that are not UTF-8 are escaped, never read in a guessed code page: two names stay
    // two, and a backslash that would read as an escape is escaped too (libarchive reads a zip's
    // backslash as a separator).
    const QString odd_names = "mkdir t && cd t && printf a >\"$(printf 'bad\\376.txt')\" && "
                              "printf b >\"$(printf 'bad\\377.txt')\" && ";
    const QStringList escaped{"bad\\xFE.txt 1 a", "bad\\xFF.txt 1 b"};
    QTest::newRow("tar names that are not UTF-8")
        << odd_names + "printf c >'lit\\x41.txt' && LC_ALL=C bsdtar -cf ../x.tar *" << "x.tar"
        << escaped + QStringList{"lit\\x5Cx41.txt 1 c"};
    // A zip name without the UTF-8 flag is CP437, as the format defines it: a character for
    // each byte, so two names stay two.
    QTest::newRow("zip names in CP437")
        << odd_names + "printf u >\"$(printf '\\201ber.txt')\" && LC_ALL=C zip -q ../x.zip *"
        << "x.zip" << QStringList{"bad\u00A0.txt 1 b", "bad\u25A0.txt 1 a", "\u00FCber.txt 1 u"};
    QTest::newRow("tar links: the hard link has its target's data, the symbolic one none")
        << "mkdir t && printf data >t/f && ln t/f t/hard && ln -s f t/soft && bsdtar -cf x.tar -C t f hard soft"
        << "x.tar" << QStringList{"f 4 data", "hard 4 data", "soft -1 (no data)"};
    QTest::newRow("cpio links: the data goes with the last of the set, both have it")
        << "mkdir t && printf data >t/f && ln t/f t/hard && cd t && printf 'f\\nhard\\n' | bsdtar --format newc -cf ../x.cpio -T -"
        << "x.cpio" << QStringList{"f 4 data", "hard 4 data"};
    QTest::newRow("single compressed file named after its archive")
        << "printf 'packed text' | xz >notes.txt.xz" << "notes.txt.xz" << QStringList{"notes.txt 11 packed text"};
    // Such data passes for an empty tar; the zero bytes are shown as "@" below.
    const QString zeros_and_a_word = "head -c 1024 /dev/zero >image && printf word >>image && ";
    const QStringList image{"image 1028 " + QString(1024, '@') + "word"};
    QTest::newRow("gz of data that begins with zero blocks")
        << zeros_and_a_word + "gzip -k image" << "image.gz" << image;
    QTest::newRow("xz of data that begins with zero blocks")
        << zeros_and_a_word + "xz -k image" << "image.xz" << image;
    QTest::newRow("zst of data that begins with zero blocks")
        << zeros_and_a_word + "zstd -q image" << "image.zst" << image;
}

void tst_archive_reading::tree()
{
    QFETCH(QString, make);
    QFETCH(QString, archive);
    QFETCH(QStringList, expected);
    const QString path = made(make, archive);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const walk_result walk = walk_archive(contents_of(path), "x", archive.toStdString());
    QVERIFY2(walk.opened, walk.traces.c_str());
    QCOMPARE(lines_of(walk), expected);
}

void tst_archive_reading::names_keep_their_letters_under_the_c_locale_data()
{
    QTest::addColumn<QString>("make");  // makes x from t/grüße.txt, in a UTF-8 locale
    QTest::newRow("7z") << "sh -c 'cd t && " + seven_zip() + " a -bd -bso0 ../x.7z grüße.txt' && mv x.7z x";
    QTest::newRow("zip with UTF-8 names") << "bsdtar --format zip -cf x -C t grüße.txt";
    QTest::newRow("Joliet") << "genisoimage -quiet -J -o x t";
}

// These formats keep names as UTF-16 or flag them as UTF-8, which libarchive converts to the
// locale's character set: the C locale has none for them, a host started without LANG runs in it.
void tst_archive_reading::names_keep_their_letters_under_the_c_locale()
{
    QFETCH(QString, make);
    const QString path = made("mkdir t && printf umlaut >t/grüße.txt && LC_ALL=C.UTF-8 " + make, "x");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const auto restore = qScopeGuard([&before] { std::setlocale(LC_ALL, before.c_str()); });
    const walk_result walk = walk_archive(contents_of(path), "x", "x");
    QVERIFY2(walk.opened, walk.traces.c_str());
    QCOMPARE(lines_of(walk), QStringList{"grüße.txt 6 umlaut"});
}

// The link is listed, without data, and the trace says why.
void tst_archive_reading::a_hard_link_to_a_missing_member_has_nothing_to_read()
{
    const QString path = made("mkdir t && printf data >t/f && ln t/f t/hard && tar -cf x.tar -C t f hard && "
                              "tar --delete -f x.tar f", "x.tar");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const walk_result walk = walk_archive(contents_of(path), "x", "x.tar");
    QCOMPARE(lines_of(walk), QStringList{"hard -1 (no data)"});
    QVERIFY2(walk.traces.find("hard (a hard link to f) in x.tar has no data: the member it links to is not "
                              "in the archive") != std::string::npos, walk.traces.c_str());
}

void tst_archive_reading::what_the_format_keeps_data()
{
    QTest::addColumn<QString>("make");   // makes the archive x from t/f and its hard link t/hard
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");       // -1 for none
    QTest::addColumn<QString>("owner");  // "" for none
    QTest::addColumn<bool>("identifier");
    QTest::addColumn<QString>("times");  // see time_kinds_of
    // Whole seconds where the format keeps no finer ones; "" where the format keeps local time
    // (cab), which depends on the zone of the test.
    QTest::addColumn<QString>("modified");

    const int regular_640 = 0100640;
    QTest::newRow("ustar") << "bsdtar --format ustar --uid 1234 --gid 5678 -cf x -C t f" << "f"
                           << regular_640 << "1234:5678" << false << "m" << "1600000000.000000000";
    // The link's header has only the permission bits: the type is its target's.
    QTest::newRow("ustar hard link") << "bsdtar --format ustar --uid 1234 --gid 5678 -cf x -C t f hard"
                                     << "hard" << regular_640 << "1234:5678" << false << "m" << "1600000000.000000000";
    QTest::newRow("pax") << "bsdtar --format pax --uid 1234 --gid 5678 -cf x -C t f" << "f" << regular_640
                         << "1234:5678" << false << "mac" << "1600000000.123456789";
    QTest::newRow("cpio") << "cd t && echo f | bsdtar --format newc --uid 1234 --gid 5678 -cf ../x -T -" << "f"
                          << regular_640 << "1234:5678" << true << "m" << "1600000000.000000000";
    QTest::newRow("xar") << "bsdtar --format xar --uid 1234 --gid 5678 -cf x -C t f" << "f" << regular_640
                         << "1234:5678" << true << "mac" << "1600000000.000000000";
    QTest::newRow("ar") << "bsdtar --format ar --uid 1234 --gid 5678 -cf x -C t f" << "f" << regular_640
                        << "1234:5678" << false << "m" << "1600000000.000000000";
    // libarchive gives every zip entry a change time, 0 where the entry has none.
    QTest::newRow("zip made on Unix") << "cd t && zip -q ../x.zip f && mv ../x.zip ../x" << "f" << regular_640 << "" << false
                                      << "ma" << "1600000000.000000000";
    QTest::newRow("zip with DOS attributes only") << "cd t && zip -qk ../x.zip f && mv ../x.zip ../x" << "F" << -1 << "" << false
                                                  << "ma" << "1600000000.000000000";
    QTest::newRow("7z") << "cd t && " + seven_zip() + " a -bd -bso0 ../x.7z f && mv ../x.7z ../x" << "f"
                        << regular_640 << "" << false << "m" << "1600000000.123456700";
    QTest::newRow("iso with Rock Ridge") << "xorriso -as mkisofs -quiet -R -uid 1234 -gid 5678 -o x t"
                                         << "f" << regular_640 << "1234:5678" << false << "mac" << "1600000000.000000000";
    QTest::newRow("iso without Rock Ridge") << "genisoimage -quiet -o x t" << "F" << -1 << "" << false
                                            << "mac" << "1600000000.000000000";
    QTest::newRow("cab") << "cd t && gcab -c ../x f" << "f" << -1 << "" << false << "m" << "";
}

// Each only where the format keeps it: the values that libarchive makes up for the others never
// reach an export.
void tst_archive_reading::what_the_format_keeps()
{
    QFETCH(QString, make);
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(QString, owner);
    QFETCH(bool, identifier);
    QFETCH(QString, times);
    QFETCH(QString, modified);
    const QString archive = made("mkdir t && printf data >t/f && chmod 640 t/f && ln t/f t/hard && "
                                 "touch -d @1600000000.123456789 t/f && " + make, "x");
    QVERIFY2(QFile::exists(archive), qPrintable(archive));
    memory_archive opened(contents_of(archive), "x");
    qv::item* item = opened.item(path.toStdString());
    QVERIFY2(item, opened.traces().c_str());
    QCOMPARE(QString::number(mode_of(*item), 8), QString::number(mode, 8));
    QCOMPARE(owner_of(*item), owner);
    unsigned long long number = 0;
    unsigned int sequence = 1;
    QCOMPARE(item->identifier(&number, &sequence), identifier);
    // The inode number of the file that the archive was made from.
    struct stat source {};
    QCOMPARE(::stat(QFile::encodeName(work_->filePath("t/f")).constData(), &source), 0);
    if (identifier) {
        QCOMPARE(number, static_cast<unsigned long long>(source.st_ino));
        QCOMPARE(sequence, 0u);
    }
    QCOMPARE(time_kinds_of(*item), times);
    if (!modified.isEmpty())
        QCOMPARE(modified_of(*item), modified);
}

void tst_archive_reading::links_and_special_files_data()
{
    QTest::addColumn<QString>("make");    // makes the archive x from the entries of t
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");        // -1 for none
    QTest::addColumn<QString>("target");  // "(none)" for no link target
    QTest::addColumn<unsigned>("state");
    QTest::addColumn<bool>("data");

    const QString links = "ln -s f t/soft && ln -s \"$(printf 'bad\\376')\" t/odd && ";
    const auto link = [](const char* name, const QString& make, const char* path, const char* target) {
        QTest::newRow(name) << make << path << 0120777 << target << unsigned(qv::state_link) << false;
    };
    link("tar symbolic link", links + "bsdtar -cf x -C t soft", "soft", "f");
    link("tar link to a name that is not UTF-8", links + "bsdtar -cf x -C t odd", "odd", "bad\\xFE");
    link("cpio symbolic link", links + "cd t && echo soft | bsdtar --format newc -cf ../x -T -", "soft", "f");
    link("zip symbolic link", links + "cd t && zip -qy ../x.zip soft && mv ../x.zip ../x", "soft", "f");
    link("7z symbolic link", links + "cd t && " + seven_zip() + " a -bd -bso0 -snl ../x.7z soft && mv ../x.7z ../x",
         "soft", "f");
    // Made from a description: creating devices needs privileges that a test has not.
    const QString specials = "printf '#mtree\\n./null type=char mode=0620 device=native,1,3\\n"
                             "./pipe type=fifo mode=0600\\n' >spec && bsdtar -cf x @spec";
    QTest::newRow("character device") << specials << "null" << 020620 << "(none)" << 0u << false;
    QTest::newRow("fifo") << specials << "pipe" << 010600 << "(none)" << 0u << false;
    QTest::newRow("encrypted zip member") << "cd t && zip -q -P word ../x.zip f && mv ../x.zip ../x" << "f" << 0100640 << "(none)"
                                          << unsigned(qv::state_encrypted) << true;
}

// A link names its target and has no data; a device or a pipe has neither, its mode says what it
// is.
void tst_archive_reading::links_and_special_files()
{
    QFETCH(QString, make);
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(QString, target);
    QFETCH(unsigned, state);
    QFETCH(bool, data);
    const QString archive = made("mkdir t && printf data >t/f && chmod 640 t/f && " + make, "x");
    QVERIFY2(QFile::exists(archive), qPrintable(archive));
    memory_archive opened(contents_of(archive), "x", "word");
    qv::item* item = opened.item(path.toStdString());
    QVERIFY2(item, opened.traces().c_str());
    QCOMPARE(QString::number(mode_of(*item), 8), QString::number(mode, 8));
    const char* link = item->link_target();
    QCOMPARE(link ? QString::fromUtf8(link) : QString("(none)"), target);
    QCOMPARE(item->state(), state);
    QCOMPARE(opened.block(path.toStdString()) != nullptr, data);
    QCOMPARE(bool(item->flags() & qv::flag_exportable), data);
}

void tst_archive_reading::a_read_from_the_start_again_makes_no_copy_data()
{
    QTest::addColumn<QString>("make");  // makes x from before.bin and m.bin
    QTest::newRow("tar.gz") << "tar -czf x before.bin m.bin";
    QTest::newRow("zip") << "zip -q x.zip before.bin m.bin && mv x.zip x";
    QTest::newRow("7z") << seven_zip() + " a -bd -bso0 x.7z before.bin m.bin && mv x.7z x";
}

// A preview reads the start of a member; an export of it then reads it from the start to its
// end. The second read begins the member's data again instead of copying all of it into a spool
// first (a copy as large as the member, made before the export's first byte).
void tst_archive_reading::a_read_from_the_start_again_makes_no_copy()
{
    QFETCH(QString, make);
    const QString path = made("head -c 300000 /dev/urandom >before.bin && head -c 3000000 /dev/urandom >m.bin && "
                              + make + " && mkdir out && bsdtar -xf x -C out", "x");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const std::string expected = contents_of(work_->filePath("out/m.bin"));
    QCOMPARE(expected.size(), std::size_t(3000000));
    const spool_folder spools(work_->filePath("spools"));
    memory_archive archive(contents_of(path), "x");
    {
        const owned<qv::rwb> preview = archive.block("m.bin");
        QVERIFY2(preview, archive.traces().c_str());
        for (unsigned int offset = 0; offset < 64 * 1024; offset += 16 * 1024)
            QVERIFY(read_at(*preview, offset, 16 * 1024) == expected.substr(offset, 16 * 1024));
    }
    const owned<qv::rwb> block = archive.block("m.bin");
    QVERIFY(read_whole(*block, 1u << 20) == expected);
    QCOMPARE(open_spools(spools.path()), QList<qint64>());
}

// A reader that seeks waits for no more than it asked for: each step back or ahead copies the
// member only up to the end of that read.
void tst_archive_reading::a_spool_fills_only_as_far_as_it_is_read()
{
    const QString path = made("head -c 300000 /dev/urandom >before.bin && head -c 8000000 /dev/urandom >m.bin && "
                              "printf tail >>m.bin && tar -czf x.tar.gz before.bin m.bin", "x.tar.gz");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const std::string expected = contents_of(work_->filePath("m.bin"));
    const spool_folder spools(work_->filePath("spools"));
    memory_archive archive(contents_of(path), "x.tar.gz");
    const owned<qv::rwb> block = archive.block("m.bin");
    QVERIFY2(block, archive.traces().c_str());
    QVERIFY(read_at(*block, 0, 1u << 20) == expected.substr(0, 1u << 20));
    QCOMPARE(open_spools(spools.path()), QList<qint64>());
    struct step {
        unsigned long long offset;
        unsigned int count;
        qint64 spooled;  // after the read
    };
    const step steps[] = {{512 * 1024, 16, 512 * 1024 + 16},
                          {3000000, 100, 3000100},
                          {100, 10, 3000100},
                          {expected.size() - 4, 4, static_cast<qint64>(expected.size())}};
    for (const step& each : steps) {
        QVERIFY(read_at(*block, each.offset, each.count) == expected.substr(each.offset, each.count));
        QCOMPARE(open_spools(spools.path()), QList<qint64>{each.spooled});
    }
    QCOMPARE(read_at(*block, expected.size() - 4, 4), std::string("tail"));
}

// An inner archive that seeks reads its entry out of order: the entry is decompressed once into
// the spool, not again for each step back.
void tst_archive_reading::reads_an_entry_out_of_order_from_a_spool()
{
    const QString path = made("head -c 3000000 /dev/urandom >inner.bin && printf tail >>inner.bin && "
                              "zip -q inner.zip inner.bin && tar -czf outer.tar.gz inner.zip", "outer.tar.gz");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const std::string inner_zip = contents_of(work_->filePath("inner.zip"));
    const std::string outer = contents_of(path);
    const walk_result direct = walk_archive(inner_zip);
    const walk_result walk = walk_archive(outer);
    QVERIFY2(walk.opened, walk.traces.c_str());
    const auto& item = walk.items.at("inner.zip");
    QCOMPARE(item.second.size(), std::min<std::size_t>(inner_zip.size(), 1u << 20));
    QVERIFY(item.second == inner_zip.substr(0, item.second.size()));
    // The listing, the first read in order and the spool's copy: three passes at most.
    QVERIFY2(walk.bytes_read <= 3 * outer.size() + (1u << 20), qPrintable(QString::number(walk.bytes_read)));
    QVERIFY(direct.items.at("inner.bin").second.size() == 1u << 20);
}

// Exporting every entry in the order of the tree reads the compressed tar once after the listing:
// a reader that began again for each entry would read it once per entry.
void tst_archive_reading::an_export_in_order_decompresses_once()
{
    const QString path = made("mkdir t && for d in one two three; do mkdir t/$d; for i in $(seq 40); do "
                              "head -c 20000 /dev/urandom >t/$d/$i; done; done && tar -cJf x.tar.xz t", "x.tar.xz");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const std::string archive = contents_of(path);
    const walk_result walk = walk_archive(archive, "x", "x.tar.xz", false);
    QVERIFY2(walk.opened, walk.traces.c_str());
    QCOMPARE(walk.items.size(), std::size_t(1 + 3 + 120));
    // The listing and the export, and the first piece of the block that the look at the start
    // of the stream reads (is it an ISO 9660 image or a xar, whose listing runs apart?): at most
    // two pieces of 1 MiB.
    QVERIFY2(walk.bytes_read <= 2 * archive.size() + (2u << 20),
             qPrintable(QString::number(walk.bytes_read)));
}

void tst_archive_reading::damaged_data_fails_the_read_of_its_file_data()
{
    QTest::addColumn<QString>("make");    // makes the archive from m.bin
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("damage");  // a dd command that writes into the archive
    const QString middle = "printf XXXX | dd of=%1 bs=1 seek=$(($(stat -c %s %1) / 2)) conv=notrunc status=none";
    QTest::newRow("zip, stored") << "zip -q -0 -X x.zip m.bin" << "x.zip" << middle;
    QTest::newRow("zip, deflated") << "zip -q -X x.zip m.bin" << "x.zip" << middle;
    QTest::newRow("7z, copied") << seven_zip() + " a -bd -bso0 -mx=0 x.7z m.bin" << "x.7z" << middle;
    QTest::newRow("7z, compressed") << seven_zip() + " a -bd -bso0 -mx=1 x.7z m.bin" << "x.7z" << middle;
    QTest::newRow("xar, uncompressed")
        << "bsdtar --format xar --options xar:compression=none -cf x.xar m.bin" << "x.xar" << middle;
    QTest::newRow("cab, uncompressed") << "gcab -c x.cab m.bin" << "x.cab" << middle;
    QTest::newRow("cab, uncompressed, one block")
        << "head -c 5000 m.bin >one && mv one m.bin && gcab -c x.cab m.bin" << "x.cab" << middle;
    QTest::newRow("cab, compressed") << "gcab -z -c x.cab m.bin" << "x.cab" << middle;
    // Random bytes are stored, not compressed: only the check at the end finds the damage.
    QTest::newRow("xz") << "xz -c m.bin >m.bin.xz" << "m.bin.xz" << middle;
}

// A file whose data fails the format's checksum cannot be read, even where the format checks it
// only after the last byte (a stored zip member): nothing damaged passes for good data.
void tst_archive_reading::damaged_data_fails_the_read_of_its_file()
{
    QFETCH(QString, make);
    QFETCH(QString, archive);
    QFETCH(QString, damage);
    const QString path = made("head -c 200000 /dev/urandom >m.bin && " + make + " && " + damage.arg(archive), archive);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const walk_result walk = walk_archive(contents_of(path), "x", archive.toStdString(), false);
    QVERIFY2(walk.opened, walk.traces.c_str());
    const auto item = walk.items.find("m.bin");
    QVERIFY2(item != walk.items.end(), walk.traces.c_str());
    QVERIFY2(QString::fromStdString(item->second.second).endsWith("(read failed)"), walk.traces.c_str());
    QVERIFY2(walk.traces.find("m.bin") != std::string::npos, walk.traces.c_str());
}

// The copy for reads out of order goes into $TMPDIR only when its file system keeps room after
// it: a member too large for it is refused before anything is written, in words; a smaller one
// is copied as far as it is read (here half a MiB), and a large copy says that it is made.
void tst_archive_reading::a_copy_leaves_its_file_system_room()
{
    const QString folder = work_->filePath("small-tmp");
    QVERIFY(QDir().mkpath(folder));
    if (!run_in(work_->path(), "mount -t tmpfs -o size=100m tmpfs small-tmp").isEmpty())
        QSKIP("a tmpfs cannot be mounted here");
    const auto unmount = qScopeGuard([this] { run_in(work_->path(), "umount small-tmp"); });
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder.toUtf8());
    const auto restore = qScopeGuard([&tmpdir] { qputenv("TMPDIR", tmpdir); });

    const QString path = made("head -c 200M /dev/zero >big && head -c 64M /dev/zero >medium && "
                              "zip -q x.zip big medium", "x.zip");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const walk_result walk = walk_archive(contents_of(path), "x", "x.zip");
    QVERIFY2(walk.opened, walk.traces.c_str());
    const QString traces = QString::fromStdString(walk.traces);
    QVERIFY2(QString::fromStdString(walk.items.at("big").second).endsWith("(read out of order differs)"),
             qPrintable(traces));
    QVERIFY2(traces.contains("cannot read big out of order: it is too large for the temporary folder " +
                             folder + ": 209715200 bytes to copy"), qPrintable(traces));
    QVERIFY2(!traces.contains("cannot write"), qPrintable(traces));
    QCOMPARE(walk.items.at("medium").second, std::string(1u << 20, '\0'));
    QVERIFY2(traces.contains("copying medium (67108864 bytes) to a temporary file in " + folder), qPrintable(traces));
    QVERIFY2(!traces.contains("bytes copied"), qPrintable(traces));
}

void tst_archive_reading::fuzz_findings_data()
{
    QTest::addColumn<QString>("input");
    const QDir findings(QStringLiteral(QV_FUZZ_FINDINGS));
    for (const QFileInfo& file : findings.entryInfoList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file.fileName())) << file.filePath();
    if (findings.isEmpty())
        QTest::newRow("none yet") << QString();
}

// Each input that once crashed, hung or ran out of memory in the fuzz target: walked to the end.
void tst_archive_reading::fuzz_findings()
{
    QFETCH(QString, input);
    if (input.isEmpty())
        QSKIP("no findings yet");
    walk_archive(contents_of(input));
}

void tst_archive_reading::an_entry_finds_only_its_siblings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("found");  // its name; "" for none
    QTest::newRow("a file beside") << "disk.002" << "disk.002";
    QTest::newRow("itself") << "disk.001" << "disk.001";
    QTest::newRow("a folder beside") << "sub" << "sub";
    QTest::newRow("in another folder") << "disk.003" << "";
    QTest::newRow("below a folder beside") << "sub/disk.003" << "";
    QTest::newRow("the parent") << ".." << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not there") << "disk.004" << "";
    QTest::newRow("another case") << "DISK.002" << "";
}

// What the image plug-ins ask for by name: segments, extents and backing files beside a member.
void tst_archive_reading::an_entry_finds_only_its_siblings()
{
    QFETCH(QString, key);
    QFETCH(QString, found);
    const QString archive = made("mkdir -p set/sub other && printf 1 >set/disk.001 && printf 2 >set/disk.002 && "
                                 "printf 3 >set/sub/disk.003 && printf 3 >other/disk.003 && "
                                 "bsdtar -cf a.tar set other", "a.tar");
    memory_archive opened(contents_of(archive), "a.tar");
    qv::item* first = opened.item("set/disk.001");
    QVERIFY(first);
    const owned<qv::item> sibling(first->find(key.toUtf8().constData()));
    QCOMPARE(sibling ? QString::fromUtf8(sibling->name()) : QString(), found);
    if (found == "disk.002") {
        const owned<qv::enumerator<qv::rwb>> blocks(sibling->rwbs());
        QVERIFY(blocks);
        const owned<qv::rwb> block(blocks->next());
        char byte = 0;
        QVERIFY(block && block->read(0, &byte, 1));
        QCOMPARE(byte, '2');
    }
}

void tst_archive_reading::volume_names_follow_the_tools_data()
{
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");  // "" where opened begins no set
    QTest::newRow("part1") << "a.part1.rar" << 1 << "a.part2.rar";
    QTest::newRow("part01, tenth") << "a.part01.rar" << 9 << "a.part10.rar";
    QTest::newRow("part0001, itself") << "a.part0001.rar" << 0 << "a.part0001.rar";
    QTest::newRow("part2 begins no set") << "a.part2.rar" << 1 << "";
    QTest::newRow(".rar, second") << "a.rar" << 1 << "a.r00";
    QTest::newRow(".rar, r99") << "a.rar" << 100 << "a.r99";
    QTest::newRow(".rar, after r99") << "a.rar" << 101 << "a.s00";
    QTest::newRow(".RAR") << "A.RAR" << 2 << "A.R01";
    QTest::newRow("digits before .rar") << "disk1.rar" << 1 << "disk1.r00";
    QTest::newRow(".7z.001") << "a.7z.001" << 1 << "a.7z.002";
    QTest::newRow(".7z.002 begins no set") << "a.7z.002" << 1 << "";
    QTest::newRow(".z01") << "a.z01" << 1 << "a.z02";
    QTest::newRow(".zip") << "a.zip" << 0 << "a.z01";
    QTest::newRow(".ZIP") << "a.ZIP" << 9 << "a.Z10";
    QTest::newRow("another name") << "a.img.001" << 1 << "";
}

void tst_archive_reading::volume_names_follow_the_tools()
{
    QFETCH(QString, opened);
    QFETCH(int, index);
    QFETCH(QString, expected);
    const std::optional<volume_name> names = volume_name::parse(opened.toStdString());
    QCOMPARE(names ? QString::fromStdString(names->at(static_cast<std::size_t>(index))) : QString(),
             expected);
}

QTEST_MAIN(tst_archive_reading)
#include "tst_archive_reading.moc"
