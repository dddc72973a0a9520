// The disk image plug-in on APFS containers and encrypted volumes: mkapfs's containers show their
// volumes, and a container or volume whose object map is broken or lacks the file tree says so;
// LUKS1 volumes and qcow images with their own AES, unlocked with the password asked for, show
// the files that the tools extract from the plain image they were made of; a wrong password is
// asked again, a cancelled prompt leaves one row that says so, and the volumes that cannot be
// opened here (LUKS2; LUKS1 whose key size, stripes or key derivation rounds libluksde cannot
// take, or whose ESSIV it reads wrongly; damaged BitLocker and FileVault headers) say so
// without taking the process down.
#include "../common/child_run.h"
#include "../common/disk_kit.h"
#include "../common/loaded_plugin.h"
#include "../common/local_file_info.h"

#include <qv/item.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <limits>

using disk_kit::kind;

namespace {

// An item's blocks, as the engine hands them to the plug-in that enters the item.
class item_info final : public qv::open_info {
public:
    explicit item_info(qv::item* item) : item_(item) {}
    qv::enumerator<qv::rwb>* rwbs() override { return item_->rwbs(); }
    qv::enumerator<qv::rwb>* find_rwbs(qv::find_key) override { return nullptr; }
    void reserved() override {}
    qv::item_flags flags() override { return qv::flag_exportable; }
    void destroy() override { ++destroyed; }

    int destroyed = 0;

private:
    qv::item* item_;
};

// Answers the password prompts with answers in turn, and cancels when there are no more.
class password_callbacks final : public quiet_callbacks {
public:
    void trace(const char* text) override { traces += QString::fromUtf8(text); }
    bool ask_password(const char*, const char* label, char* buffer, std::size_t size) override
    {
        labels << QString::fromUtf8(label);
        if (answers.isEmpty())
            return false;
        const QByteArray answer = answers.takeFirst().toUtf8();
        if (std::size_t(answer.size()) >= size)
            return false;
        std::memcpy(buffer, answer.constData(), std::size_t(answer.size()) + 1);
        return true;
    }

    QStringList answers;
    QStringList labels;
    QString traces;
};

// What the plug-in shows: its files (path → "size:sha1:mtime", as disk_kit::files_of writes
// them), and its other rows: empty folders ("path/") and rows without bytes ("path").
struct shown {
    bool accepted = false;
    QString entered;  // the name of the row entered, if any
    QMap<QString, QString> files;
    QStringList rows;
    QStringList labels;
    QString traces;
};

QString utc_time(const char* modified)
{
    return modified ? QDateTime::fromString(QString::fromUtf8(modified), Qt::ISODateWithMs)
                          .toUTC()
                          .toString(Qt::ISODate)
                    : QString();
}

void list(qv::enumerator<qv::item>* items, const QString& above, shown& result)
{
    while (qv::item* item = items ? items->next() : nullptr) {
        const QString path = above + QString::fromUtf8(item->name());
        if (item->is_folder()) {
            qv::enumerator<qv::item>* children = item->children();
            const int before = result.files.size() + result.rows.size();
            list(children, path + '/', result);
            if (result.files.size() + result.rows.size() == before)
                result.rows << path + '/';
        } else if (qv::enumerator<qv::rwb>* blocks = item->rwbs()) {
            qv::rwb* block = blocks->next();
            QByteArray bytes(qsizetype(block ? block->size() : 0), Qt::Uninitialized);
            const bool read = block && block->read(0, bytes.data(), unsigned(bytes.size()));
            result.files.insert(
                path, read ? QString("%1:%2:%3")
                                 .arg(bytes.size())
                                 .arg(QString::fromLatin1(
                                          QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)
                                              .toHex()),
                                      utc_time(item->modified()))
                           : QString("unreadable"));
            qv::delete_destroyable()(block);
            blocks->destroy();
        } else {
            result.rows << path;
        }
        item->destroy();
    }
    if (items)
        items->destroy();
}

// The part of a listing inside its top-level folders (partitions), with their names taken off
// every path; the top level's other rows are left out.
shown inside_top_folders(const shown& outer)
{
    shown inner = outer;
    inner.files.clear();
    inner.rows.clear();
    const auto strip = [](const QString& path) { return path.section('/', 1); };
    for (auto it = outer.files.begin(); it != outer.files.end(); ++it) {
        if (it.key().contains('/'))
            inner.files.insert(strip(it.key()), it.value());
    }
    for (const QString& row : outer.rows) {
        if (row.contains('/'))
            inner.rows << strip(row);
    }
    return inner;
}

QByteArray serialized(const shown& result)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << result.accepted << result.entered << result.files << result.rows << result.labels
        << result.traces;
    return bytes;
}

shown deserialized(const QByteArray& bytes)
{
    shown result;
    QDataStream in(bytes);
    in >> result.accepted >> result.entered >> result.files >> result.rows >> result.labels >>
        result.traces;
    return result;
}

// The Fletcher-64 checksum of an APFS object, kept in its first eight bytes.
void set_apfs_checksum(char* block, int size)
{
    const quint64 modulus = 0xffffffffull;
    quint64 low = 0, high = 0;
    for (int i = 8; i < size; i += 4) {
        low = (low + qFromLittleEndian<quint32>(block + i)) % modulus;
        high = (high + low) % modulus;
    }
    const quint64 first = modulus - (low + high) % modulus;
    const quint64 second = modulus - (low + first) % modulus;
    qToLittleEndian<quint64>(second << 32 | first, block);
}

// Writes bytes at offset into the APFS object at byte at of the image at path (one block of 4096
// bytes, which must be of the given kind: "APSB" for a volume superblock, empty for any), and
// makes its checksum right again.
bool patch_apfs_object(const QString& path, qint64 at, const QByteArray& kind, int offset,
                       const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(at))
        return false;
    QByteArray block = file.read(4096);
    if (block.size() != 4096 || (!kind.isEmpty() && block.mid(32, 4) != kind))
        return false;
    block.replace(offset, bytes.size(), bytes);
    set_apfs_checksum(block.data(), int(block.size()));
    return file.seek(at) && file.write(block) == block.size();
}

// Gives the APFS volume whose superblock is at byte offset of the image at path a role.
bool set_apfs_role(const QString& path, qint64 offset, quint16 role)
{
    char bytes[2];
    qToLittleEndian<quint16>(role, bytes);
    return patch_apfs_object(path, offset, "APSB", 964, QByteArray(bytes, 2));
}

// A little-endian number of the image at path.
quint64 image_number(const QString& path, qint64 at, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(at))
        return 0;
    const QByteArray bytes = file.read(size).leftJustified(8, '\0');
    return qFromLittleEndian<quint64>(bytes.constData());
}

// Which object of an APFS container a test changes: of its volume, or the root node of its own
// object map.
enum class apfs_part { superblock, map_root_node, first_map_key, container_map_root_node };

// Changes to an APFS object: bytes by their offset.
using apfs_patches = QMap<int, QByteArray>;

// Where part lies in the image at path whose volume superblock is at block volume: a superblock
// names its object map, which names the root node of its B-tree (om_tree_oid), whose first table
// entry gives the first key's place in the key area.
qint64 apfs_place(const QString& path, qint64 volume, apfs_part part)
{
    if (part == apfs_part::superblock)
        return volume * 4096;
    // nx_omap_oid of the container superblock, or apfs_omap_oid.
    const qint64 map = part == apfs_part::container_map_root_node
                           ? qint64(image_number(path, 160, 8))
                           : qint64(image_number(path, volume * 4096 + 128, 8));
    const qint64 node = qint64(image_number(path, map * 4096 + 48, 8)) * 4096;
    if (part != apfs_part::first_map_key)
        return node;
    const qint64 table = node + 56 + qint64(image_number(path, node + 40, 2));
    const qint64 keys = table + qint64(image_number(path, node + 42, 2));
    return keys + qint64(image_number(path, table, 2));
}

// The block of the first volume superblock, as TSK's pstat shows it.
qint64 apsb_block(const QString& image)
{
    QProcess pstat;
    pstat.start("pstat", {image});
    pstat.waitForFinished();
    const QRegularExpressionMatch found =
        QRegularExpression("APSB Block Number: (\\d+)").match(pstat.readAll());
    return found.hasMatch() ? found.captured(1).toLongLong() : -1;
}

// LUKS1 volumes: cryptsetup writes the header with a short key derivation, and qemu-img writes
// the plain bytes, padded to whole sectors, through it. (qemu-img cannot make them itself on a
// fast machine: it times its first 32768 SHA-256 rounds, which take less than its clock's
// millisecond, and gives up with "Unable to get accurate CPU usage".)
const QString luks1_function =
    "luks1() { printf s3cret > \"$0/key\"; truncate -s 4M \"$5\"; "
    "cryptsetup luksFormat --type luks1 -q --cipher \"$1\" --key-size \"$2\" --hash \"$3\" "
    "--pbkdf-force-iterations 1000 --key-file \"$0/key\" \"$5\"; "
    "sectors=$(cryptsetup luksDump \"$5\" | sed -n 's/^Payload offset:[[:space:]]*//p'); "
    "cp \"$4\" \"$5.plain\"; truncate -s %512 \"$5.plain\"; "
    "truncate -s $((sectors * 512 + $(stat -c %s \"$5.plain\"))) \"$5\"; "
    "qemu-img convert -n -f raw \"$5.plain\" --object secret,id=s,data=s3cret "
    "--target-image-opts \"driver=luks,key-secret=s,file.filename=$5\"; rm \"$5.plain\"; }; ";
// A 256-bit key: AES-256 in CBC mode.
const QString luks_256 = "luks1 aes-cbc-plain64 256 sha256 ";
// A 512-bit key: AES-256 in XTS mode, the default of cryptsetup.
const QString luks_512 = "luks1 aes-xts-plain64 512 sha256 ";
// Four bytes written at offset into "$0/disk.luks" (octal escapes of printf).
QString patch(const QString& offset, const QString& bytes)
{
    return "; printf '" + bytes + "' | dd of=\"$0/disk.luks\" bs=1 seek=" + offset +
           " conv=notrunc status=none";
}
// Where the stripes of key slot 0 lie in a LUKS1 header.
const QString slot0_stripes = "252";
// The cipher's name changed to one that libluksde reads, not the plug-in itself (cryptsetup
// cannot write Serpent's key slots here without device-mapper).
const QString as_serpent = patch("8", "serpent\\0");
const QString qcow_secret = "qemu-img convert -f raw --object secret,id=s,data=s3cret ";
// A GPT disk of one partition from 1 MiB to its end that holds $0/part.
const QString into_gpt =
    "; truncate -s 64M \"$0/disk.img\"; printf 'label: gpt\\nstart=2048\\n' | "
    "sfdisk -q \"$0/disk.img\"; dd if=\"$0/part\" of=\"$0/disk.img\" bs=1M seek=1 conv=notrunc "
    "status=none";

} // namespace

class tst_disk_volumes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void unlocked_volumes_show_their_files_data();
    void unlocked_volumes_show_their_files();
    void an_unlocked_volume_without_a_file_system_is_its_plain_bytes();
    void a_wrong_password_is_asked_again_data();
    void a_wrong_password_is_asked_again();
    void keys_that_libluksde_cannot_take_unlock();
    void a_check_of_a_password_can_be_cancelled();
    void a_cancelled_prompt_leaves_one_row_data();
    void a_cancelled_prompt_leaves_one_row();
    void volumes_not_opened_here_say_so_data();
    void volumes_not_opened_here_say_so();
    void apfs_containers_show_their_volumes_data();
    void apfs_containers_show_their_volumes();
    void apfs_containers_with_a_broken_object_map_say_why_data();
    void apfs_containers_with_a_broken_object_map_say_why();

private:
    // What the plug-in shows of the file at path or, with enter, of the top-level row whose name
    // begins with it, entered.
    shown open(const QString& path, const QStringList& answers, const QString& enter = {});
    // Runs script with "$0" the folder (made empty), "$1" the FAT image, "$2" the ext4 image;
    // "luks1 CIPHER KEY-BITS HASH PLAIN IMAGE" makes a LUKS1 volume with the password "s3cret".
    bool make(const QString& script, const QString& folder);

    loaded_plugin plugin_;
    QTemporaryDir work_;
    QMap<kind, QString> images_;
    QMap<kind, QMap<QString, QString>> extracted_;
};

void tst_disk_volumes::initTestCase()
{
    plugin_.load(DISK_PLUGIN);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(work_.isValid());
    const QString tree = work_.filePath("tree");
    QVERIFY(disk_kit::make_tree(tree));
    for (const kind k : {kind::fat, kind::ext4}) {
        const QString image = work_.filePath(QString("%1.img").arg(disk_kit::name_of(k)));
        const QString folder = work_.filePath(QString("%1.out").arg(disk_kit::name_of(k)));
        QVERIFY(disk_kit::make_image(k, tree, image));
        QVERIFY(disk_kit::extract(k, image, 0, folder));
        images_[k] = image;
        extracted_[k] = disk_kit::files_of(folder);
        QVERIFY(extracted_[k].contains("sub/deeper/c.txt"));
    }
}

void tst_disk_volumes::cleanupTestCase()
{
    plugin_.unload();
}

shown tst_disk_volumes::open(const QString& path, const QStringList& answers,
                            const QString& enter)
{
    password_callbacks callbacks;
    callbacks.answers = answers;
    auto* info = new local_file_info(path);
    shown result;
    qv::enumerator<qv::item>* items = plugin_.open(info, &callbacks);
    qv::item* entered = nullptr;
    item_info* entered_info = nullptr;
    while (!enter.isEmpty() && items && !entered) {
        qv::item* row = items->next();
        if (!row) {
            items->destroy();
            items = nullptr;
        } else if (QString::fromUtf8(row->name()).startsWith(enter) && !row->is_folder()) {
            entered = row;
            result.entered = QString::fromUtf8(row->name());
            items->destroy();
            entered_info = new item_info(entered);
            items = plugin_.open(entered_info, &callbacks);
        } else {
            row->destroy();
        }
    }
    result.accepted = items != nullptr;
    list(items, QString(), result);
    qv::delete_destroyable()(entered);
    delete entered_info;
    delete info;
    result.labels = callbacks.labels;
    result.traces = callbacks.traces;
    return result;
}

bool tst_disk_volumes::make(const QString& script, const QString& folder)
{
    QDir(folder).removeRecursively();
    return QDir().mkpath(folder) &&
           disk_kit::run("sh",
                         {"-c", "set -e; " + luks1_function + script,
                          folder, images_[kind::fat], images_[kind::ext4]});
}

void tst_disk_volumes::unlocked_volumes_show_their_files_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<kind>("plain");     // what the volume holds
    QTest::addColumn<QString>("enter");  // the partition entered, if any
    QTest::newRow("LUKS1 holding FAT") << luks_256 + "\"$1\" \"$0/disk.luks\"" << "disk.luks"
                                       << kind::fat << "";
    QTest::newRow("LUKS1 with ESSIV holding ext4")
        << "luks1 aes-cbc-essiv:sha256 256 sha256 \"$2\" \"$0/disk.luks\""
        << "disk.luks" << kind::ext4 << "";
    // Hashed with SHA-512, which the older copy of libhmac in libbde and libfvde gets wrong.
    QTest::newRow("LUKS1 with a 128-bit key holding FAT")
        << "luks1 aes-cbc-plain64 128 sha256 \"$1\" \"$0/disk.luks\"" << "disk.luks" << kind::fat
        << "";
    QTest::newRow("LUKS1 with SHA-512 holding FAT")
        << "luks1 aes-cbc-plain64 256 sha512 \"$1\" \"$0/disk.luks\"" << "disk.luks" << kind::fat
        << "";
    // cryptsetup's default, on which libluksde aborts the process whatever the password.
    QTest::newRow("LUKS1 with a 512-bit XTS key holding ext4")
        << luks_512 + "\"$2\" \"$0/disk.luks\"" << "disk.luks" << kind::ext4 << "";
    QTest::newRow("LUKS1 with a 512-bit XTS key in a GPT partition")
        << luks_512 + "\"$1\" \"$0/part\"" + into_gpt << "disk.img" << kind::fat
        << "1 partition, LUKS (";
    // ESSIV keyed with all of SHA-256 for a 128-bit key, which libluksde keys wrongly.
    QTest::newRow("LUKS1 with ESSIV and a 128-bit key holding FAT")
        << "luks1 aes-cbc-essiv:sha256 128 sha256 \"$1\" \"$0/disk.luks\"" << "disk.luks"
        << kind::fat << "";
    QTest::newRow("LUKS1 with XTS, 32-bit vectors and SHA-1 holding FAT")
        << "luks1 aes-xts-plain 256 sha1 \"$1\" \"$0/disk.luks\"" << "disk.luks" << kind::fat
        << "";
    QTest::newRow("LUKS1 in a GPT partition")
        << luks_256 + "\"$2\" \"$0/part\"" + into_gpt << "disk.img" << kind::ext4
        << "1 partition, LUKS (";
    QTest::newRow("qcow with AES holding FAT")
        << qcow_secret + "-O qcow -o encryption=on,encrypt.key-secret=s \"$1\" \"$0/disk.qcow\""
        << "disk.qcow" << kind::fat << "";
    QTest::newRow("qcow2 with AES holding ext4")
        << qcow_secret +
               "-O qcow2 -o encrypt.format=aes,encrypt.key-secret=s \"$2\" \"$0/disk.qcow2\""
        << "disk.qcow2" << kind::ext4 << "";
}

void tst_disk_volumes::unlocked_volumes_show_their_files()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(kind, plain);
    QFETCH(QString, enter);
    const QString folder = work_.filePath("volume");
    QVERIFY(make(script, folder));
    const shown result = open(folder + '/' + opened, {"s3cret"}, enter);
    QVERIFY2(result.accepted, qPrintable(result.traces));
    QCOMPARE(result.files, extracted_[plain]);
    QCOMPARE(result.labels.size(), 1);
    const QString name = enter.isEmpty() ? opened : result.entered;
    QVERIFY2(result.labels[0].contains(name), qPrintable(result.labels[0]));
}

void tst_disk_volumes::an_unlocked_volume_without_a_file_system_is_its_plain_bytes()
{
    const QString folder = work_.filePath("volume");
    QVERIFY(make("head -c 3000000 /dev/urandom > \"$0/plain\"; " + luks_256 +
                     "\"$0/plain\" \"$0/disk.luks\"",
                 folder));
    QFile plain(folder + "/plain");
    QVERIFY(plain.open(QIODevice::ReadOnly));
    // LUKS volumes hold whole sectors: the last one is padded with zeros.
    QByteArray bytes = plain.readAll();
    bytes.append(QByteArray(int(-bytes.size() & 511), '\0'));
    const QString sha1 =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    const shown result = open(folder + "/disk.luks", {"s3cret"});
    QVERIFY(result.accepted);
    QCOMPARE(result.files, (QMap<QString, QString>{
                               {"LUKS volume, unlocked (2.9 MiB)",
                                QString("%1:%2:").arg(bytes.size()).arg(sha1)}}));
    QVERIFY2(result.traces.contains("disk.luks: the unlocked LUKS volume holds no partition table "
                                    "or file system that can be read\n"),
             qPrintable(result.traces));
}

void tst_disk_volumes::a_wrong_password_is_asked_again_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::newRow("LUKS1") << luks_256 + "\"$1\" \"$0/disk.luks\"" << "disk.luks";
    // libqcow opens with any password: the garbage that a wrong one reads holds no file system.
    QTest::newRow("qcow2 with AES")
        << qcow_secret + "-O qcow2 -o encrypt.format=aes,encrypt.key-secret=s \"$1\" \"$0/disk.qcow2\""
        << "disk.qcow2";
}

void tst_disk_volumes::a_wrong_password_is_asked_again()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    const QString folder = work_.filePath("volume");
    QVERIFY(make(script, folder));
    const shown result = open(folder + '/' + opened, {"wrong", "s3cre", "s3cret"});
    QVERIFY2(result.accepted, qPrintable(result.traces));
    QCOMPARE(result.files, extracted_[kind::fat]);
    QCOMPARE(result.labels.size(), 3);
    QVERIFY(!result.labels[0].startsWith("Wrong password."));
    QVERIFY2(result.labels[1].startsWith("Wrong password.") &&
                 result.labels[2].startsWith("Wrong password."),
             qPrintable(result.labels.join('\n')));
}

// A 192-bit key, whose key material (24 x 4000 bytes) does not fill whole sectors: libluksde
// reads past its buffer's end, and qemu-img aborts, so cryptsetup makes the volume alone and its
// plain bytes are unknown.
void tst_disk_volumes::keys_that_libluksde_cannot_take_unlock()
{
    const QString folder = work_.filePath("volume");
    QVERIFY(make("truncate -s 4M \"$0/disk.luks\"; printf s3cret > \"$0/key\"; cryptsetup "
                 "luksFormat --type luks1 -q --cipher aes-cbc-plain64 --key-size 192 "
                 "--pbkdf-force-iterations 1000 --key-file \"$0/key\" \"$0/disk.luks\"",
                 folder));
    const shown result = open(folder + "/disk.luks", {"wrong", "s3cret"});
    QVERIFY2(result.accepted, qPrintable(result.traces));
    QCOMPARE(result.labels.size(), 2);
    QVERIFY(result.labels[1].startsWith("Wrong password."));
    QCOMPARE(result.files.keys(), QStringList{"LUKS volume, unlocked (3 MiB)"});
}

namespace {

// When the stop probe given to the plug-in starts to answer true.
std::atomic<qint64> stop_at_ms{std::numeric_limits<qint64>::max()};

bool stop_after_deadline()
{
    return QDateTime::currentMSecsSinceEpoch() >= stop_at_ms.load();
}

} // namespace

// 2^32 - 1 rounds in the key slot: about ten minutes of checking, which Cancel ends.
void tst_disk_volumes::a_check_of_a_password_can_be_cancelled()
{
    const auto give_probe = reinterpret_cast<qv_stop_probe_fn>(plugin_.resolve("stop_probe"));
    QVERIFY(give_probe);
    const QString folder = work_.filePath("volume");
    QVERIFY(make(luks_256 + "\"$1\" \"$0/disk.luks\"" + patch("212", "\\377\\377\\377\\377"),
                 folder));
    const child_result child = run_in_child(
        [&] {
            give_probe(&stop_after_deadline);
            stop_at_ms = QDateTime::currentMSecsSinceEpoch() + 300;
            return serialized(open(folder + "/disk.luks", {"s3cret"}));
        },
        20, 200);
    QVERIFY2(child.failure.isEmpty(), qPrintable(child.failure));
    const shown result = deserialized(child.output);
    QVERIFY(result.accepted);
    QCOMPARE(result.rows,
             QStringList{"LUKS volume, locked: the check of the password was cancelled"});
}

void tst_disk_volumes::a_cancelled_prompt_leaves_one_row_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("enter");  // the partition entered, if any
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("trace");
    const QString luks = luks_256 + "\"$1\" \"$0/disk.luks\"";
    QTest::newRow("LUKS1 at once")
        << luks << "disk.luks" << QStringList() << "" << "LUKS volume, locked: no password given"
        << "disk.luks: no password given for the LUKS volume; it is not read\n";
    QTest::newRow("LUKS1 after a wrong password")
        << luks << "disk.luks" << QStringList{"wrong"} << ""
        << "LUKS volume, locked: no password given"
        << "disk.luks: no password given for the LUKS volume; it is not read\n";
    QTest::newRow("LUKS1 in a GPT partition")
        << luks_256 + "\"$1\" \"$0/part\"" + into_gpt << "disk.img" << QStringList()
        << "1 partition, LUKS (" << "LUKS volume, locked: no password given"
        << "1 partition, LUKS (62 MiB): no password given for the LUKS volume; it is not read\n";
    QTest::newRow("qcow2 with AES")
        << qcow_secret + "-O qcow2 -o encrypt.format=aes,encrypt.key-secret=s \"$1\" \"$0/disk.qcow2\""
        << "disk.qcow2" << QStringList() << "" << "qcow image, encrypted: no password given"
        << "disk.qcow2: no password given for the encrypted qcow image; it is not read\n";
}

void tst_disk_volumes::a_cancelled_prompt_leaves_one_row()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QStringList, answers);
    QFETCH(QString, enter);
    QFETCH(QString, row);
    QFETCH(QString, trace);
    const QString folder = work_.filePath("volume");
    QVERIFY(make(script, folder));
    const shown result = open(folder + '/' + opened, answers, enter);
    QVERIFY(result.accepted);
    QCOMPARE(result.rows, QStringList{row});
    QVERIFY(result.files.isEmpty());
    QCOMPARE(result.labels.size(), answers.size() + 1);
    QVERIFY2(result.traces.contains(trace), qPrintable(result.traces));
}

void tst_disk_volumes::volumes_not_opened_here_say_so_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("enter");  // the partition entered, if any
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("prompts");
    QTest::newRow("LUKS1 with an absurd key size")
        << luks_256 + "\"$1\" \"$0/disk.luks\"" + patch("108", "\\377\\377\\377\\377")
        << "disk.luks" << ""
        << "LUKS volume with a 34359738360-bit master key, which cannot be opened here" << 0;
    // Key slot 0, the one in use, split into stripes that crash libluksde's diffuser (0), make
    // it read past its buffer (4001), or take it a gigabyte of memory (2^25, in a sparse file).
    QTest::newRow("LUKS1 with 0 stripes")
        << luks_256 + "\"$1\" \"$0/disk.luks\"" + patch(slot0_stripes, "\\0\\0\\0\\0")
        << "disk.luks" << ""
        << "LUKS volume with key slots split into 0 stripes, which cannot be opened here" << 0;
    QTest::newRow("LUKS1 with 4001 stripes")
        << luks_256 + "\"$1\" \"$0/disk.luks\"" + patch(slot0_stripes, "\\0\\0\\017\\241")
        << "disk.luks" << ""
        << "LUKS volume with key slots split into 4001 stripes, which cannot be opened here" << 0;
    QTest::newRow("LUKS1 with 2^25 stripes")
        << luks_256 + "\"$1\" \"$0/disk.luks\"" + patch(slot0_stripes, "\\2\\0\\0\\0") +
               "; truncate -s 1100M \"$0/disk.luks\""
        << "disk.luks" << ""
        << "LUKS volume with key slots split into 33554432 stripes, which cannot be opened here"
        << 0;
    QTest::newRow("LUKS1 without a key slot in use")
        << luks_256 + "\"$1\" \"$0/disk.luks\"" + patch("208", "\\0\\0\\336\\255")
        << "disk.luks" << ""
        << "LUKS volume without a key slot in use, which cannot be opened here" << 0;
    // Rounds that would hold libluksde's check of one password, which cannot be interrupted,
    // for longer than 25 s here (the plug-in's own check of AES volumes can be cancelled): in key
    // slot 0 alone (2^32 - 1, and 30,000,000 of SHA-256 and 20,000,000 of SHA-512, which is
    // slower), and in the master key's digest and key slot 0 together (14,000,000 each).
    QTest::newRow("LUKS1 with Serpent and an absurd number of rounds")
        << luks_256 + "\"$1\" \"$0/disk.luks\"" + as_serpent + patch("212", "\\377\\377\\377\\377")
        << "disk.luks" << ""
        << "LUKS volume that asks for 4294968295 key derivation rounds of sha256 per password "
           "(more than 25000000), which cannot be opened here"
        << 0;
    QTest::newRow("LUKS1 with Serpent and 30,000,000 rounds")
        << luks_256 + "\"$1\" \"$0/disk.luks\"" + as_serpent + patch("212", "\\001\\311\\303\\200")
        << "disk.luks" << ""
        << "LUKS volume that asks for 30001000 key derivation rounds of sha256 per password "
           "(more than 25000000), which cannot be opened here"
        << 0;
    QTest::newRow("LUKS1 with Serpent and 20,000,000 rounds of SHA-512")
        << "luks1 aes-cbc-plain64 256 sha512 \"$1\" \"$0/disk.luks\"" + as_serpent +
               patch("212", "\\001\\061\\055\\000")
        << "disk.luks" << ""
        << "LUKS volume that asks for 20001000 key derivation rounds of sha512 per password "
           "(more than 17500000), which cannot be opened here"
        << 0;
    QTest::newRow("LUKS1 with Serpent and 14,000,000 rounds twice")
        << luks_256 + "\"$1\" \"$0/disk.luks\"" + as_serpent + patch("212", "\\0\\325\\237\\200") +
               patch("164", "\\0\\325\\237\\200")
        << "disk.luks" << ""
        << "LUKS volume that asks for 28000000 key derivation rounds of sha256 per password "
           "(more than 25000000), which cannot be opened here"
        << 0;
    QTest::newRow("LUKS2")
        << "truncate -s 20M \"$0/disk.luks\"; printf s3cret > \"$0/key\"; cryptsetup luksFormat "
           "--type luks2 -q --pbkdf pbkdf2 --pbkdf-force-iterations 1000 --key-file \"$0/key\" "
           "\"$0/disk.luks\""
        << "disk.luks" << "" << "LUKS2 volume, which cannot be opened here" << 0;
    // libqcow (20201213) opens it, but reads its clusters undecrypted. Hashed with SHA-512, whose
    // rounds qemu-img can time (see luks1_function).
    QTest::newRow("qcow2 with LUKS")
        << qcow_secret + "-O qcow2 -o encrypt.format=luks,encrypt.key-secret=s,encrypt.iter-time=10,"
                      "encrypt.hash-alg=sha512 "
                      "\"$1\" \"$0/disk.qcow2\""
        << "disk.qcow2" << "" << "qcow image encrypted with LUKS, which cannot be opened here"
        << 0;
    // BitLocker and FileVault volumes cannot be made here: their libraries are given a header
    // with the signature alone, whole and cut short.
    const QString bitlocker = "printf '\\353\\130\\220-FVE-FS-' > \"$0/disk.bde\"; ";
    QTest::newRow("BitLocker, a bare header")
        << bitlocker + "truncate -s 1M \"$0/disk.bde\"" << "disk.bde" << ""
        << "BitLocker volume: cannot be read" << 1;
    QTest::newRow("BitLocker, cut short")
        << bitlocker + "truncate -s 600 \"$0/disk.bde\"" << "disk.bde" << ""
        << "BitLocker volume: cannot be read" << 1;
    const QString filevault = "truncate -s 1M \"$0/disk.fvde\"; printf '\\001\\000\\020\\000' | "
                              "dd of=\"$0/disk.fvde\" bs=1 seek=8 conv=notrunc status=none; "
                              "printf 'CS\\001\\000\\000\\000' | dd of=\"$0/disk.fvde\" bs=1 "
                              "seek=88 conv=notrunc status=none";
    QTest::newRow("FileVault, a bare header")
        << filevault << "disk.fvde" << "" << "FileVault volume: cannot be read" << 1;
    QTest::newRow("FileVault, cut short")
        << filevault + "; truncate -s 4096 \"$0/disk.fvde\"" << "disk.fvde" << ""
        << "FileVault volume: cannot be read" << 1;
}

void tst_disk_volumes::volumes_not_opened_here_say_so()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QString, enter);
    QFETCH(QString, row);
    QFETCH(int, prompts);
    const QString folder = work_.filePath("volume");
    QVERIFY(make(script, folder));
    const child_result child = run_in_child(
        [&] { return serialized(open(folder + '/' + opened, {"s3cret"}, enter)); }, 20, 200);
    QVERIFY2(child.failure.isEmpty(), qPrintable(child.failure));
    const shown result = deserialized(child.output);
    QVERIFY(result.accepted);
    QCOMPARE(result.rows, QStringList{row});
    QCOMPARE(result.labels.size(), prompts);
    QVERIFY2(result.traces.contains(row.section(':', 0, 0)),
             qPrintable(result.traces));
}

void tst_disk_volumes::apfs_containers_show_their_volumes_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("role");  // given to the volume, 0 for none
    QTest::addColumn<QString>("row");  // inside the partition when the disk has one
    const QString apfs = "truncate -s 128M \"$0/disk.apfs\"; mkapfs -L Empty \"$0/disk.apfs\" "
                         ">/dev/null";
    QTest::newRow("container") << apfs << "disk.apfs" << 0 << "Empty/";
    QTest::newRow("volume with the role Data") << apfs << "disk.apfs" << 64 << "Empty (Data)/";
    QTest::newRow("volume with the role System") << apfs << "disk.apfs" << 1 << "Empty (System)/";
    QTest::newRow("volume with a reserved role") << apfs << "disk.apfs" << 448
                                                 << "Empty (role 448)/";
    QTest::newRow("container in a GPT partition")
        << "truncate -s 130M \"$0/disk.img\"; printf 'label: gpt\\nstart=2048, "
           "type=7C3457EF-0000-11AA-AA11-00306543ECAC\\n' | sfdisk -q \"$0/disk.img\"; "
           "truncate -s 128M \"$0/part\"; mkapfs -L Empty \"$0/part\" >/dev/null; "
           "dd if=\"$0/part\" of=\"$0/disk.img\" bs=1M seek=1 conv=notrunc status=none"
        << "disk.img" << 0 << "Empty/";
}

void tst_disk_volumes::apfs_containers_show_their_volumes()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(int, role);
    QFETCH(QString, row);
    const QString folder = work_.filePath("apfs");
    QVERIFY(make(script, folder));
    const QString path = folder + '/' + opened;
    if (role) {
        const qint64 block = apsb_block(path);
        QVERIFY(block > 0);
        QVERIFY(set_apfs_role(path, block * 4096, quint16(role)));
    }
    shown result = open(path, {});
    QVERIFY2(result.accepted, qPrintable(result.traces));
    if (opened == "disk.img")
        result = inside_top_folders(result);
    QCOMPARE(result.rows, QStringList{row});
    QVERIFY(result.files.isEmpty());
    QVERIFY(result.labels.isEmpty());
}

void tst_disk_volumes::apfs_containers_with_a_broken_object_map_say_why_data()
{
    QTest::addColumn<apfs_part>("part");
    // Offsets into the part, and the bytes written there; empty bytes stand for the number of the
    // part's own block.
    QTest::addColumn<apfs_patches>("patches");
    QTest::addColumn<QString>("row");
    const QString unmapped = "Empty: cannot be read: its object map does not hold its file tree";
    // apfs_root_tree_oid
    QTest::newRow("no file tree")
        << apfs_part::superblock << apfs_patches{{136, QByteArray(8, '\0')}} << unmapped;
    // The lowest byte of the key's ok_oid: mkapfs maps the file tree as object 1027 (0x403).
    QTest::newRow("object map key changed")
        << apfs_part::first_map_key << apfs_patches{{0, "\x7f"}} << unmapped;
    // The lowest byte of the key's ok_xid: a version newer than the tree (mkapfs writes both at 1)
    // is not the one the tree maps.
    QTest::newRow("object map key newer than its tree")
        << apfs_part::first_map_key << apfs_patches{{8, "\x02"}} << unmapped;
    // btn_nkeys
    QTest::newRow("object map without keys")
        << apfs_part::map_root_node << apfs_patches{{36, QByteArray(4, '\0')}} << unmapped;
    // The root node made an inner node (btn_flags root and fixed-size, btn_level 1) whose one
    // child is itself.
    const apfs_patches own_child{{32, QByteArray("\x05\x00\x01\x00", 4)}, {4096 - 40 - 16, {}}};
    QTest::newRow("object map node that is its own child")
        << apfs_part::map_root_node << own_child
        << "Empty: cannot be read: its object map is damaged";
    QTest::newRow("container's object map node that is its own child")
        << apfs_part::container_map_root_node << own_child
        << "APFS container: cannot be read: its object map is damaged";
}

void tst_disk_volumes::apfs_containers_with_a_broken_object_map_say_why()
{
    QFETCH(apfs_part, part);
    QFETCH(apfs_patches, patches);
    QFETCH(QString, row);
    const QString folder = work_.filePath("apfs");
    QVERIFY(make("truncate -s 128M \"$0/disk.apfs\"; mkapfs -L Empty \"$0/disk.apfs\" >/dev/null",
                 folder));
    const QString path = folder + "/disk.apfs";
    const qint64 volume = apsb_block(path);
    QVERIFY(volume > 0);
    // Each change is made within its block, whose checksum is made right again.
    const qint64 at = apfs_place(path, volume, part);
    for (auto patch = patches.begin(); patch != patches.end(); ++patch) {
        QByteArray bytes = patch.value();
        if (bytes.isEmpty()) {
            bytes.resize(8);
            qToLittleEndian<quint64>(quint64(at / 4096), bytes.data());
        }
        QVERIFY(patch_apfs_object(path, at / 4096 * 4096,
                                  part == apfs_part::superblock ? "APSB" : "",
                                  int(at % 4096) + patch.key(), bytes));
    }
    const child_result child =
        run_in_child([&] { return serialized(open(path, {})); }, 20, 200);
    QVERIFY2(child.failure.isEmpty(), qPrintable(child.failure));
    const shown result = deserialized(child.output);
    QVERIFY(result.accepted);
    QCOMPARE(result.rows, QStringList{row});
    QVERIFY2(result.traces.contains("cannot be read: " + row.section(": ", -1)),
             qPrintable(result.traces));
}

QTEST_GUILESS_MAIN(tst_disk_volumes)
#include "tst_disk_volumes.moc"
