// What the disk image plug-in tells of a file system's entries for an exact copy: their times with
// the digits the file system keeps, POSIX modes and owners where it keeps them, the identifiers
// that sleuthkit's tools take, link targets, states, and names that are not UTF-8. The references
// are what the images were made with (mke2fs -d, debugfs, makefs, mcopy, ntfscp and the MFT
// records written here) and what istat, ifind and debugfs print.
#include "../common/disk_kit.h"
#include "../common/loaded_plugin.h"
#include "../common/local_file_info.h"
#include "../common/ntfs_record.h"
#include "../common/path_landing.h"

#include <qv/item.h>
#include <qv/name_escape.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <list>
#include <memory>

namespace {

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;
using item_ptr = owned<qv::item>;

// The entries that the images hold, made in the folder "$0"; "$1" is the long link's folder.
const char* const entry_tree = R"sh(cd "$0" &&
printf 'secret\n' > private.txt && chmod 0600 private.txt &&
printf '#!/bin/sh\n' > setuid && chmod 4755 setuid &&
mkdir own && chmod 0700 own &&
mkfifo pipe && chmod 0644 pipe &&
ln -s private.txt link &&
ln -s "$1/target" long_link &&
ln -s "$(printf 'bad\376.txt')" odd_link &&
printf 'FE\n' > "$(printf 'bad\376.txt')" &&
printf 'FF\n' > "$(printf 'bad\377.txt')" &&
printf 'times\n' > times.txt && touch -m -d '2021-06-07 08:09:10.123456789 UTC' times.txt &&
printf 'gone\n' > gone.txt)sh";

// Longer than an ext4 inode holds (60 bytes): such a link keeps its target in a data block.
const QString long_folder = QString(120, 'x');

// What debugfs writes into the ext4 image after mke2fs -d, which keeps whole seconds only and
// the owner of the source: times.txt's four times to the nanosecond (an extra word holds the
// nanoseconds above two bits of epoch; the birth time lies after 2038), private.txt's owner
// beyond 16 bits, and gone.txt removed.
const QStringList ext4_changes = {
    "sif /times.txt mtime_extra " + QString::number(123456789u << 2),
    "sif /times.txt atime @1641092645",
    "sif /times.txt atime_extra " + QString::number(987654321u << 2),
    "sif /times.txt ctime @1700000000",
    "sif /times.txt ctime_extra " + QString::number(1u << 2),
    "sif /times.txt crtime @4354732800",
    "sif /times.txt crtime_extra " + QString::number(500000000u << 2 | 1),
    "sif /private.txt uid 70000",
    "sif /private.txt gid 80000",
    "rm /gone.txt"};

// makefs takes the owner from this specification rather than from the source.
const char* const ufs_specification = "/set type=file\n"
                                      ". type=dir mode=0755\n"
                                      "./private.txt type=file uid=70000 gid=80000 mode=0600\n";

// a.txt's times in the NTFS image, written into its $STANDARD_INFORMATION: 100 ns steps.
const QString ntfs_created = "2001-02-03T04:05:06.123456700Z";
const QString ntfs_modified = "2002-03-04T05:06:07.234567800Z";
const QString ntfs_changed = "2003-04-05T06:07:08.345678900Z";
const QString ntfs_accessed = "2004-05-06T07:08:09.456789100Z";

bool write_text(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

void set_ntfs_times(QByteArray& information)
{
    using namespace ntfs_record;
    put(information, created_at, filetime(ntfs_created));
    put(information, modified_at, filetime(ntfs_modified));
    put(information, changed_at, filetime(ntfs_changed));
    put(information, accessed_at, filetime(ntfs_accessed));
}

void mark_encrypted(QByteArray& information)
{
    using namespace ntfs_record;
    const quint32 bits = qFromLittleEndian<quint32>(information.constData() + attributes_at);
    put(information, attributes_at, bits | attribute_encrypted, 4);
}

// A time as the rows write it, "YYYY-MM-DDTHH:MM:SS.nnnnnnnnnZ".
QString written(const qv::instant& at)
{
    return QDateTime::fromSecsSinceEpoch(at.seconds, Qt::UTC)
               .toString("yyyy-MM-ddTHH:mm:ss.") +
           QString("%1Z").arg(at.nanoseconds, 9, 10, QChar('0'));
}

// The item at path ("/a/b", names as the items give them) below items, which are released.
item_ptr item_at(qv::enumerator<qv::item>* items, const QString& path)
{
    const QString first = path.section('/', 1, 1);
    const QString rest = path.section('/', 2);
    item_ptr found;
    while (qv::item* item = items ? items->next() : nullptr) {
        if (!found && QString::fromUtf8(item->name()) == first)
            found.reset(item);
        else
            item->destroy();
    }
    if (items)
        items->destroy();
    if (!found || rest.isEmpty())
        return found;
    return item_at(found->children(), '/' + rest);
}

// The names of the items, which are released.
QStringList names_of(qv::enumerator<qv::item>* items)
{
    QStringList names;
    while (qv::item* item = items ? items->next() : nullptr) {
        names << QString::fromUtf8(item->name());
        item->destroy();
    }
    if (items)
        items->destroy();
    return names;
}

// An item's first block: its name, which an export gives the file, and its bytes.
struct first_block {
    QString name;
    QByteArray bytes;
};

first_block first_block_of(qv::item& item)
{
    const owned<qv::enumerator<qv::rwb>> blocks(item.rwbs());
    const owned<qv::rwb> block(blocks ? blocks->next() : nullptr);
    first_block first;
    if (!block || block->size() >= (1u << 20))
        return first;
    first.name = QString::fromUtf8(block->name());
    first.bytes.resize(qsizetype(block->size()));
    if (!block->read(0, first.bytes.data(), unsigned(first.bytes.size())))
        first.bytes = "read failed";
    return first;
}

// name for printf: its bytes outside ASCII in octal.
QString printf_form(const QByteArray& name)
{
    QString form;
    for (const char c : name)
        form += quint8(c) < 0x80 ? QString(QChar(c)) : QString("\\%1").arg(quint8(c), 3, 8);
    return form;
}

// What istat prints for the entry at path of the file system image, its times in UTC.
QString istat_of(const QString& image, const QString& path)
{
    const QString address = disk_kit::output_of("ifind", {"-n", path, image}).trimmed();
    return disk_kit::output_of("istat", {"-z", "UTC", image, address});
}

// The first time that istat's text gives under label, as the rows write it.
QString istat_time(const QString& text, const QString& label)
{
    const QRegularExpressionMatch found =
        QRegularExpression("^" + QRegularExpression::escape(label) +
                           ":\\s+(\\d{4}-\\d\\d-\\d\\d) (\\d\\d:\\d\\d:\\d\\d\\.\\d{9}) \\(UTC\\)",
                           QRegularExpression::MultilineOption)
            .match(text);
    return found.hasMatch() ? found.captured(1) + 'T' + found.captured(2) + 'Z' : QString();
}

} // namespace

class tst_disk_entries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void times_have_the_digits_the_file_system_keeps_data();
    void times_have_the_digits_the_file_system_keeps();
    void ntfs_times_are_those_istat_shows_data();
    void ntfs_times_are_those_istat_shows();
    void modes_and_owners_where_the_file_system_keeps_them_data();
    void modes_and_owners_where_the_file_system_keeps_them();
    void identifiers_are_those_istat_takes_data();
    void identifiers_are_those_istat_takes();
    void links_give_their_targets_as_stored_data();
    void links_give_their_targets_as_stored();
    void states_mark_deleted_linked_and_encrypted_entries_data();
    void states_mark_deleted_linked_and_encrypted_entries();
    void names_that_are_not_utf8_stay_apart_data();
    void names_that_are_not_utf8_stay_apart();

private:
    bool make_images();
    // The contents of the image named name, as the engine would have them opened.
    qv::enumerator<qv::item>* open(const QString& name);
    item_ptr entry(const QString& image, const QString& path);

    loaded_plugin plugin_;
    quiet_callbacks callbacks_;
    QTemporaryDir work_;
    QMap<QString, QString> images_;  // name → path
    std::list<local_file_info> infos_;  // outlive the items opened from them
};

void tst_disk_entries::initTestCase()
{
    plugin_.load(DISK_PLUGIN);
    QVERIFY(work_.isValid());
    QVERIFY(make_images());
}

void tst_disk_entries::cleanupTestCase()
{
    plugin_.unload();
    // Qt cannot name the files whose names are not UTF-8, and so cannot remove them.
    disk_kit::run("rm", {"-rf", work_.filePath("entries")});
}

bool tst_disk_entries::make_images()
{
    const QString entries = work_.filePath("entries"), tree = work_.filePath("tree");
    const QString changes = work_.filePath("ext4-changes"), spec = work_.filePath("ufs-spec");
    for (const QString name : {"ext4", "ext2, 128-byte inodes", "ufs", "fat", "ntfs", "iso"})
        images_[name] = work_.filePath(QString(name).replace(QRegularExpression("\\W+"), "-"));
    return QDir().mkpath(entries) && disk_kit::make_tree(tree) &&
           disk_kit::run("sh", {"-c", entry_tree, entries, long_folder}) &&
           write_text(changes, ext4_changes.join('\n').toUtf8() + '\n') &&
           write_text(spec, ufs_specification) &&
           disk_kit::run("mke2fs", {"-q", "-t", "ext4", "-d", entries, images_["ext4"], "16M"}) &&
           disk_kit::run("debugfs", {"-w", "-f", changes, images_["ext4"]}) &&
           disk_kit::run("mke2fs", {"-q", "-t", "ext2", "-I", "128", "-d", entries,
                                    images_["ext2, 128-byte inodes"], "16M"}) &&
           disk_kit::run("makefs", {"-t", "ffs", "-o", "version=1", "-s", "16m", "-F", spec,
                                    images_["ufs"], entries}) &&
           disk_kit::make_image(disk_kit::kind::fat, tree, images_["fat"]) &&
           disk_kit::make_image(disk_kit::kind::iso, tree, images_["iso"]) &&
           disk_kit::make_image(disk_kit::kind::ntfs, tree, images_["ntfs"]) &&
           ntfs_record::edit_standard_information(images_["ntfs"], "a.txt", set_ntfs_times) &&
           ntfs_record::edit_standard_information(images_["ntfs"], "big.bin", mark_encrypted);
}

qv::enumerator<qv::item>* tst_disk_entries::open(const QString& name)
{
    infos_.emplace_back(images_.value(name));
    return plugin_.open(&infos_.back(), &callbacks_);
}

item_ptr tst_disk_entries::entry(const QString& image, const QString& path)
{
    return item_at(open(image), path);
}

void tst_disk_entries::times_have_the_digits_the_file_system_keeps_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qv::time_kind>("kind");
    QTest::addColumn<QString>("time");  // "" for none
    QTest::newRow("ext4, modified") << "ext4" << "/times.txt" << qv::time_modified
                                    << "2021-06-07T08:09:10.123456789Z";
    QTest::newRow("ext4, accessed") << "ext4" << "/times.txt" << qv::time_accessed
                                    << "2022-01-02T03:04:05.987654321Z";
    QTest::newRow("ext4, changed") << "ext4" << "/times.txt" << qv::time_changed
                                   << "2023-11-14T22:13:20.000000001Z";
    QTest::newRow("ext4, created after 2038") << "ext4" << "/times.txt" << qv::time_created
                                              << "2107-12-31T00:00:00.500000000Z";
    // The old inode has no room for nanoseconds or a birth time.
    QTest::newRow("ext2 of 128-byte inodes, modified")
        << "ext2, 128-byte inodes" << "/times.txt" << qv::time_modified
        << "2021-06-07T08:09:10.000000000Z";
    QTest::newRow("ext2 of 128-byte inodes, created")
        << "ext2, 128-byte inodes" << "/times.txt" << qv::time_created << "";
    // FAT keeps local times in steps of 2 s, which mcopy wrote in this zone, and no change time.
    QTest::newRow("FAT, modified") << "fat" << "/a.txt" << qv::time_modified
                                   << "2011-03-04T05:06:08.000000000Z";
    QTest::newRow("FAT, changed") << "fat" << "/a.txt" << qv::time_changed << "";
    // A directory record keeps one time, the modification time.
    QTest::newRow("ISO 9660, modified") << "iso" << "/a.txt" << qv::time_modified
                                        << "2011-03-04T05:06:08.000000000Z";
    QTest::newRow("ISO 9660, accessed") << "iso" << "/a.txt" << qv::time_accessed << "";
    QTest::newRow("NTFS, created") << "ntfs" << "/a.txt" << qv::time_created << ntfs_created;
    QTest::newRow("NTFS, modified") << "ntfs" << "/a.txt" << qv::time_modified << ntfs_modified;
    QTest::newRow("NTFS, changed") << "ntfs" << "/a.txt" << qv::time_changed << ntfs_changed;
    QTest::newRow("NTFS, accessed") << "ntfs" << "/a.txt" << qv::time_accessed << ntfs_accessed;
}

void tst_disk_entries::times_have_the_digits_the_file_system_keeps()
{
    QFETCH(QString, image);
    QFETCH(QString, path);
    QFETCH(qv::time_kind, kind);
    QFETCH(QString, time);
    const item_ptr item = entry(image, path);
    QVERIFY(item);
    qv::instant at{-1, 1};
    const bool known = item->time(kind, &at);
    QCOMPARE(known ? written(at) : QString(), time);
    if (kind == qv::time_modified) {
        // modified() gives the same instant, in hundredths of a second.
        QVERIFY(item->modified());
        QCOMPARE(QDateTime::fromString(QString::fromUtf8(item->modified()), Qt::ISODateWithMs)
                     .toSecsSinceEpoch(),
                 at.seconds);
    }
}

// mkntfs and ntfscp leave every time of a file the same; each is its own in $STANDARD_INFORMATION
// after the edit, which istat shows in full.
void tst_disk_entries::ntfs_times_are_those_istat_shows_data()
{
    QTest::addColumn<qv::time_kind>("kind");
    QTest::addColumn<QString>("label");  // istat's
    QTest::newRow("created") << qv::time_created << "Created";
    QTest::newRow("modified") << qv::time_modified << "File Modified";
    QTest::newRow("changed") << qv::time_changed << "MFT Modified";
    QTest::newRow("accessed") << qv::time_accessed << "Accessed";
}

void tst_disk_entries::ntfs_times_are_those_istat_shows()
{
    QFETCH(qv::time_kind, kind);
    QFETCH(QString, label);
    for (const QString path : {"/a.txt", "/with space.txt", "/$Volume"}) {
        const item_ptr item = entry("ntfs", path);
        QVERIFY2(item, qPrintable(path));
        qv::instant at{};
        QVERIFY2(item->time(kind, &at), qPrintable(path));
        QCOMPARE(written(at), istat_time(istat_of(images_["ntfs"], path), label));
    }
}

void tst_disk_entries::modes_and_owners_where_the_file_system_keeps_them_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");     // -1 for none
    // "user:group"; "source" for the owner of the entry that the image was made from; "" for
    // none.
    QTest::addColumn<QString>("owner");
    QTest::newRow("ext4, private file") << "ext4" << "/private.txt" << 0100600 << "70000:80000";
    QTest::newRow("ext4, set-user-id") << "ext4" << "/setuid" << 0104755 << "source";
    QTest::newRow("ext4, private folder") << "ext4" << "/own" << 040700 << "source";
    QTest::newRow("ext4, link") << "ext4" << "/link" << 0120777 << "source";
    QTest::newRow("ext4, named pipe") << "ext4" << "/pipe" << 010644 << "source";
    QTest::newRow("UFS, private file") << "ufs" << "/private.txt" << 0100600 << "70000:80000";
    QTest::newRow("UFS, private folder") << "ufs" << "/own" << 040700 << "source";
    QTest::newRow("FAT") << "fat" << "/a.txt" << -1 << "";
    QTest::newRow("NTFS") << "ntfs" << "/a.txt" << -1 << "";
    QTest::newRow("ISO 9660") << "iso" << "/a.txt" << -1 << "";
}

void tst_disk_entries::modes_and_owners_where_the_file_system_keeps_them()
{
    QFETCH(QString, image);
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(QString, owner);
    const item_ptr item = entry(image, path);
    QVERIFY(item);
    unsigned int given = 0;
    QCOMPARE(item->mode(&given) ? int(given) : -1, mode);
    unsigned long long user = 0, group = 0;
    const bool known = item->owner(&user, &group);
    if (owner == "source") {
        const QFileInfo source(work_.filePath("entries") + path);
        owner = QString("%1:%2").arg(source.ownerId()).arg(source.groupId());
    }
    QCOMPARE(known ? QString("%1:%2").arg(user).arg(group) : QString(), owner);
    if (known) {
        const QString istat = istat_of(images_[image], path);
        QVERIFY2(istat.contains(QString("uid / gid: %1 / %2\n").arg(user).arg(group)),
                 qPrintable(istat));
    }
}

void tst_disk_entries::identifiers_are_those_istat_takes_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("numbered");  // false where TSK's address is only its own count
    QTest::newRow("ext4, file") << "ext4" << "/private.txt" << true;
    QTest::newRow("ext4, folder") << "ext4" << "/own" << true;
    QTest::newRow("UFS") << "ufs" << "/private.txt" << true;
    QTest::newRow("NTFS, file") << "ntfs" << "/a.txt" << true;
    QTest::newRow("NTFS, MFT") << "ntfs" << "/$MFT" << true;
    QTest::newRow("NTFS, volume") << "ntfs" << "/$Volume" << true;
    QTest::newRow("FAT") << "fat" << "/sub/deeper/c.txt" << false;
    QTest::newRow("ISO 9660") << "iso" << "/sub/b.bin" << false;
}

// The inode or MFT entry that ifind finds; on NTFS with the sequence that istat shows beside it.
void tst_disk_entries::identifiers_are_those_istat_takes()
{
    QFETCH(QString, image);
    QFETCH(QString, path);
    QFETCH(bool, numbered);
    const item_ptr item = entry(image, path);
    QVERIFY(item);
    unsigned long long number = 0;
    unsigned int sequence = 99;
    QCOMPARE(item->identifier(&number, &sequence), numbered);
    if (!numbered)
        return;
    QCOMPARE(QString::number(number),
             disk_kit::output_of("ifind", {"-n", path, images_[image]}).trimmed());
    const QString istat = istat_of(images_[image], path);
    const QRegularExpressionMatch ntfs =
        QRegularExpression("Entry: (\\d+)\\s+Sequence: (\\d+)").match(istat);
    QCOMPARE(sequence, ntfs.hasMatch() ? ntfs.captured(2).toUInt() : 0u);
}

void tst_disk_entries::links_give_their_targets_as_stored_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("target");  // "" for no link
    QTest::newRow("ext4, in the inode") << "ext4" << "/link" << "private.txt";
    QTest::newRow("ext4, in a block") << "ext4" << "/long_link" << long_folder + "/target";
    QTest::newRow("ext4, not UTF-8") << "ext4" << "/odd_link" << "bad\\xFE.txt";
    QTest::newRow("ext4, a file") << "ext4" << "/private.txt" << "";
    QTest::newRow("UFS") << "ufs" << "/link" << "private.txt";
    QTest::newRow("UFS, not UTF-8") << "ufs" << "/odd_link" << "bad\\xFE.txt";
    QTest::newRow("NTFS, a file") << "ntfs" << "/a.txt" << "";
}

void tst_disk_entries::links_give_their_targets_as_stored()
{
    QFETCH(QString, image);
    QFETCH(QString, path);
    QFETCH(QString, target);
    const item_ptr item = entry(image, path);
    QVERIFY(item);
    const char* given = item->link_target();
    QCOMPARE(given ? QString::fromUtf8(given) : QString(), target);
    QCOMPARE(bool(item->state() & qv::state_link), !target.isEmpty());
    // The target is no content: a link has no block to export as a file.
    if (!target.isEmpty())
        QCOMPARE(item->rwbs(), nullptr);
}

void tst_disk_entries::states_mark_deleted_linked_and_encrypted_entries_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qv::item_state>("state");
    QTest::newRow("ext4, removed by debugfs") << "ext4" << "/gone.txt (deleted)"
                                              << qv::state_deleted;
    QTest::newRow("ext4, link") << "ext4" << "/link" << qv::state_link;
    QTest::newRow("ext4, file") << "ext4" << "/private.txt" << qv::item_state(0);
    QTest::newRow("ext4, folder") << "ext4" << "/own" << qv::item_state(0);
    QTest::newRow("NTFS, marked encrypted") << "ntfs" << "/big.bin" << qv::state_encrypted;
    QTest::newRow("NTFS, file") << "ntfs" << "/a.txt" << qv::item_state(0);
}

void tst_disk_entries::states_mark_deleted_linked_and_encrypted_entries()
{
    QFETCH(QString, image);
    QFETCH(QString, path);
    QFETCH(qv::item_state, state);
    const item_ptr item = entry(image, path);
    QVERIFY(item);
    QCOMPARE(item->state(), state);
    if (state == qv::state_encrypted)
        QVERIFY(istat_of(images_[image], path).contains(QRegularExpression("Flags: .*Encrypted")));
}

void tst_disk_entries::names_that_are_not_utf8_stay_apart_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QByteArray>("bytes");  // of the name in the file system
    QTest::addColumn<QString>("name");      // as the item gives it
    QTest::addColumn<QString>("extract");   // a shell command that prints the file "$1" names
    const QString debugfs = R"sh(debugfs -R "dump /$(printf "$1") /dev/stdout" "$0")sh";
    // makefs's source is the reference: no tool here reads UFS back.
    const QString source = R"sh(cat "$2/$(printf "$1")")sh";
    const QByteArray fe("bad\xfe.txt"), ff("bad\xff.txt");
    QTest::newRow("ext4, 0xFE") << "ext4" << fe << "bad\\xFE.txt" << debugfs;
    QTest::newRow("ext4, 0xFF") << "ext4" << ff << "bad\\xFF.txt" << debugfs;
    QTest::newRow("UFS, 0xFE") << "ufs" << fe << "bad\\xFE.txt" << source;
    QTest::newRow("UFS, 0xFF") << "ufs" << ff << "bad\\xFF.txt" << source;
}

// Listed apart, found again by path and by find(), named the same in its block and read as the
// tools extract it; the name gives back the file system's bytes.
void tst_disk_entries::names_that_are_not_utf8_stay_apart()
{
    QFETCH(QString, image);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, extract);
    const QStringList names = names_of(open(image));
    QCOMPARE(names.count(name), 1);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QCOMPARE(QByteArray::fromStdString(qv::raw_name(name.toStdString())), bytes);

    QCOMPARE(landing(open(image), '/' + name), name);
    const item_ptr sibling = entry(image, "/private.txt");
    QVERIFY(sibling);
    const item_ptr found(sibling->find(name.toUtf8().constData()));
    QVERIFY(found);
    QCOMPARE(QString::fromUtf8(found->name()), name);

    QProcess tool;
    const QString tree = work_.filePath("entries");
    tool.start("sh", {"-c", extract, images_[image], printf_form(bytes), tree});
    QVERIFY(tool.waitForFinished() && tool.exitCode() == 0);
    const QByteArray expected = tool.readAllStandardOutput();
    QCOMPARE(expected.size(), 3);
    const first_block block = first_block_of(*found);
    QCOMPARE(block.name, name);
    QCOMPARE(block.bytes, expected);
}

QTEST_MAIN(tst_disk_entries)
#include "tst_disk_entries.moc"
