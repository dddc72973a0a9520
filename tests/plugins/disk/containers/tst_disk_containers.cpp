// The disk image plug-in on image containers that ewfacquire and qemu-img make from a raw image:
// each shows what the raw image shows (partitions, folders, files, deleted entries, the bytes,
// times and extents of each), finds the files it is made of by their names or asks for them,
// and says plainly why it cannot be read when one is missing, cut short or damaged.
#include "../common/child_run.h"
#include "../common/disk_kit.h"
#include "../common/loaded_plugin.h"
#include "../common/local_file_info.h"

#include <qv/item.h>

#include <dlfcn.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

using disk_kit::kind;

namespace {

// Keeps the traces, and answers the browse dialog with the file in picks whose name it asks
// for (cancelling it for any other name).
class answering_callbacks final : public quiet_callbacks {
public:
    void trace(const char* text) override { traces += QString::fromUtf8(text); }
    qv::enumerator<qv::rwb>* browse(const char* text) override
    {
        asked << QString::fromUtf8(text);
        const QString path = picks.value(QString::fromUtf8(text));
        return path.isEmpty() ? nullptr : new one_block(new file_rwb(path));
    }

    QString traces;
    QStringList asked;
    QMap<QString, QString> picks;
};

// Every item below items as path → what it is: "folder", or its size, the SHA-1 of its
// block, its time and its extents (start+length in the image, without the space number).
// The space numbers met go to spaces; the enumerator is released.
void list(qv::enumerator<qv::item>* items, const QString& above, QMap<QString, QString>& listing,
          QSet<unsigned int>& spaces)
{
    while (qv::item* item = items ? items->next() : nullptr) {
        const QString path = above + '/' + QString::fromUtf8(item->name());
        QString what = QString("size %1, time %2").arg(item->size()).arg(item->modified());
        if (qv::enumerator<qv::rwb>* blocks = item->rwbs()) {
            if (qv::rwb* block = blocks->next()) {
                QByteArray bytes(qsizetype(std::min(block->size(), 1ull << 24)), Qt::Uninitialized);
                what += block->read(0, bytes.data(), unsigned(bytes.size()))
                            ? ", sha1 " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)
                                              .toHex()
                            : QString(", unreadable");
                block->destroy();
            }
            blocks->destroy();
        }
        if (qv::extents* extents = item->extents()) {
            for (unsigned long long i = 0; i < extents->count(); ++i) {
                unsigned int key = 0, aux = 0;
                unsigned long long first = 0, second = 0;
                extents->get(i, &key, &aux, &first, &second);
                spaces << key;
                what += QString(" %1+%2").arg(first).arg(second);
            }
            extents->destroy();
        }
        listing.insert(path, item->is_folder() ? "folder" : what);
        if (item->is_folder())
            list(item->children(), path, listing, spaces);
        item->destroy();
    }
    if (items)
        items->destroy();
}

quint32 big_endian(const char* bytes)
{
    return qFromBigEndian<quint32>(bytes);
}

// The VHD checksum of a structure: the ones' complement of the sum of its bytes, the checksum's
// own four bytes taken as zeros; written at checksum.
void set_vhd_checksum(QByteArray& bytes, qsizetype start, qsizetype length, qsizetype checksum)
{
    bytes.replace(start + checksum, 4, QByteArray(4, '\0'));
    quint32 sum = 0;
    for (qsizetype i = start; i < start + length; ++i)
        sum += quint8(bytes[i]);
    const quint32 value = qToBigEndian(~sum);
    bytes.replace(start + checksum, 4, QByteArray(reinterpret_cast<const char*>(&value), 4));
}

// Turns child, an empty dynamic VHD that qemu-img made, into a differencing VHD on parent (which
// qemu-img cannot make): disk type 4 in both copies of the footer, and the parent's identifier
// and name (UTF-16BE) in the dynamic header.
bool make_differencing_vhd(const QString& parent, const QString& child, const QString& name)
{
    QFile parent_file(parent), child_file(child);
    if (!parent_file.open(QIODevice::ReadOnly) || !child_file.open(QIODevice::ReadWrite))
        return false;
    const qsizetype footer = 512, header = 1024;
    parent_file.seek(parent_file.size() - footer);
    const QByteArray identifier = parent_file.read(footer).mid(68, 16);
    QByteArray bytes = child_file.readAll();
    if (identifier.size() != 16 || bytes.size() < 2 * footer + header ||
        big_endian(bytes.constData() + 16) != quint32(0) ||
        big_endian(bytes.constData() + 20) != quint32(footer))
        return false;
    const quint32 differencing = qToBigEndian(quint32(4));
    for (const qsizetype at : {qsizetype(0), bytes.size() - footer}) {
        bytes.replace(at + 60, 4, QByteArray(reinterpret_cast<const char*>(&differencing), 4));
        set_vhd_checksum(bytes, at, footer, 64);
    }
    QByteArray utf16;
    for (const QChar c : name)
        utf16 += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xff));
    bytes.replace(footer + 40, 16, identifier);
    bytes.replace(footer + 64, utf16.size(), utf16);
    set_vhd_checksum(bytes, footer, header, 36);
    return child_file.seek(0) && child_file.write(bytes) == bytes.size();
}

quint64 little_endian64(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

void set_little_endian64(QByteArray& bytes, qsizetype at, quint64 value)
{
    const quint64 le = qToLittleEndian(value);
    bytes.replace(at, 8, QByteArray(reinterpret_cast<const char*>(&le), 8));
}

// Writes the Adler-32 of the length bytes at start after them, little-endian.
void set_adler32(QByteArray& bytes, qsizetype start, qsizetype length)
{
    const quint32 sum = qToLittleEndian(quint32(
        adler32(1, reinterpret_cast<const Bytef*>(bytes.constData() + start), uInt(length))));
    bytes.replace(start + length, 4, QByteArray(reinterpret_cast<const char*>(&sum), 4));
}

// Replaces the data of the first section of the EWF segment file at path (a header section,
// zlib-compressed text) with a zlib stream of inflated spaces. The sections after it move: the
// offsets of the next section in their descriptors and the base offsets of the tables move with
// them, and both checksums are made right again.
bool make_header_inflate_to(const QString& path, qsizetype inflated)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype first = 13, descriptor = 76;
    const qsizetype second = qsizetype(little_endian64(bytes, first + 16));
    if (bytes.size() < second + descriptor || !bytes.mid(first, 16).startsWith("header"))
        return false;
    const QByteArray stream = qCompress(QByteArray(inflated, ' '), 9).mid(4);
    const quint64 moved = quint64(stream.size() - (second - first - descriptor));
    for (qsizetype at = second;;) {
        const qsizetype next = qsizetype(little_endian64(bytes, at + 16));
        if (bytes.mid(at, 16).startsWith("table")) {
            set_little_endian64(bytes, at + descriptor + 8,
                                little_endian64(bytes, at + descriptor + 8) + moved);
            set_adler32(bytes, at + descriptor, 20);
        }
        set_little_endian64(bytes, at + 16, quint64(next) + moved);
        set_adler32(bytes, at, 72);
        if (next <= at || next + descriptor > bytes.size())
            break;
        at = next;
    }
    QByteArray head = bytes.left(first + descriptor);
    set_little_endian64(head, first + 16, quint64(second) + moved);
    set_little_endian64(head, first + 24, quint64(descriptor + stream.size()));
    set_adler32(head, first, 72);
    return file.seek(0) && file.write(head + stream + bytes.mid(second)) > 0;
}

// The entries of two listings that differ, one a line, for a failure message.
QString differences(const QMap<QString, QString>& actual, const QMap<QString, QString>& expected)
{
    QStringList lines;
    QStringList paths = actual.keys() + expected.keys();
    paths.removeDuplicates();
    for (const QString& path : paths) {
        if (actual.value(path) != expected.value(path))
            lines << path + ": " + actual.value(path, "(none)") + " instead of " +
                         expected.value(path, "(none)");
    }
    return lines.join('\n');
}

} // namespace

class tst_disk_containers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void the_container_libraries_share_libewfs_helpers();
    void containers_show_what_their_raw_image_shows_data();
    void containers_show_what_their_raw_image_shows();
    void ewf_traces_the_acquisition();
    void missing_files_are_asked_for_by_name_data();
    void missing_files_are_asked_for_by_name();
    void vmdk_in_two_extents_reads_across_them_data();
    void vmdk_in_two_extents_reads_across_them();
    void differencing_vhd_reads_through_its_parent_data();
    void differencing_vhd_reads_through_its_parent();
    void qcow2_cut_inside_a_cluster_reads_on_as_zeros();
    void qcow_larger_than_its_backing_file_reads_zeros_past_it_data();
    void qcow_larger_than_its_backing_file_reads_zeros_past_it();
    void qcow_images_that_libqcow_misreads_are_refused_data();
    void qcow_images_that_libqcow_misreads_are_refused();
    void ewf_header_that_inflates_to_hundreds_of_mib_is_refused();
    void bad_containers_say_why_data();
    void bad_containers_say_why();

private:
    struct opened {
        QMap<QString, QString> listing;
        QSet<unsigned int> spaces;
        bool accepted = false;
    };
    opened open(const QString& path);
    // The listing of path made in a child, one line an entry, or "refused: " and the traces;
    // empty, with a warning, when the child takes too long.
    QString listing_in_child(const QString& path);
    // Runs script with "$0" the folder (made empty), "$1" the raw image, "$2" the one before,
    // "$3" a file of the source tree.
    bool make(const QString& script, const QString& folder);

    loaded_plugin plugin_;
    answering_callbacks callbacks_;
    QTemporaryDir work_;
    QString earlier_;  // a GPT disk of a FAT and an ext4 partition
    QString raw_;      // the same after new.txt was written and a.txt deleted on the FAT
    QMap<QString, QString> raw_listing_;
};

void tst_disk_containers::initTestCase()
{
    plugin_.load(DISK_PLUGIN);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(work_.isValid());
    const QString tree = work_.filePath("tree");
    QVERIFY(disk_kit::make_tree(tree));
    earlier_ = work_.filePath("earlier.img");
    raw_ = work_.filePath("disk.img");
    QVERIFY(disk_kit::make_image(kind::gpt, tree, earlier_));
    QVERIFY(QFile::copy(earlier_, raw_));
    const QString fat = raw_ + "@@" + QString::number(disk_kit::fat_partition_offset);
    qputenv("MTOOLS_SKIP_CHECK", "1");
    QVERIFY(disk_kit::run("mcopy", {"-m", "-i", fat, tree + "/sub/b.bin", "::new.txt"}));
    QVERIFY(disk_kit::run("mdel", {"-i", fat, "::a.txt"}));
    opened raw = open(raw_);
    QVERIFY(raw.accepted);
    raw_listing_ = raw.listing;
    QVERIFY(raw_listing_.contains("/1 partition (16 MiB)/new.txt"));
    QVERIFY(raw_listing_.contains("/2 partition (16 MiB)/sub/deeper/c.txt"));
    QVERIFY(raw_listing_.keys().filter(" (deleted)").size() == 1);
}

void tst_disk_containers::init()
{
    callbacks_.traces.clear();
    callbacks_.asked.clear();
    callbacks_.picks.clear();
}

void tst_disk_containers::cleanupTestCase()
{
    plugin_.unload();
}

tst_disk_containers::opened tst_disk_containers::open(const QString& path)
{
    auto* info = new local_file_info(path, local_file_info::with_siblings);
    opened result;
    qv::enumerator<qv::item>* items = plugin_.open(info, &callbacks_);
    result.accepted = items != nullptr;
    // The plug-in releases info only when it accepts it.
    if (info->destroyed != (items ? 1 : 0))
        qWarning() << "info released" << info->destroyed << "times";
    delete info;
    list(items, QString(), result.listing, result.spaces);
    return result;
}

QString tst_disk_containers::listing_in_child(const QString& path)
{
    const child_result child = run_in_child(
        [&] {
            const opened result = open(path);
            if (!result.accepted)
                return ("refused: " + callbacks_.traces).toUtf8();
            QStringList lines;
            for (auto entry = result.listing.begin(); entry != result.listing.end(); ++entry)
                lines << entry.key() + ": " + entry.value();
            return lines.join('\n').toUtf8();
        },
        20, 400);
    if (!child.failure.isEmpty())
        qWarning().noquote() << "listing" << path << child.failure;
    return QString::fromUtf8(child.output);
}

bool tst_disk_containers::make(const QString& script, const QString& folder)
{
    QDir(folder).removeRecursively();
    return QDir().mkpath(folder) &&
           disk_kit::run("sh", {"-c", "set -e; " + script, folder, raw_, earlier_,
                                work_.filePath("tree/sub/b.bin")});
}

// libewf, libvhdi and libqcow each carry and export a copy of libbfio and of their other helper
// libraries; the first copy loaded serves all of them. Another copy than libewf's first corrupts
// the heap when an EWF set is opened.
void tst_disk_containers::the_container_libraries_share_libewfs_helpers()
{
    void* plugin = dlopen(DISK_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    QVERIFY(plugin);
    for (const char* name : {"libbfio_handle_initialize", "libcdata_array_initialize",
                             "libfdata_vector_initialize", "libuna_utf8_string_size_from_utf16"}) {
        Dl_info found{};
        QVERIFY2(dladdr(dlsym(plugin, name), &found) && found.dli_fname, name);
        QVERIFY2(QByteArray(found.dli_fname).contains("/libewf.so"),
                 qPrintable(QString("%1 from %2").arg(name, found.dli_fname)));
    }
    dlclose(plugin);
}

void tst_disk_containers::containers_show_what_their_raw_image_shows_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");  // the file entered, in the script's folder
    const QString ewf = "ewfacquire -u -q -t \"$0/disk\" -S 1MiB -c fast -C 7 \"$1\" >/dev/null";
    const QString uncompressed =
        "ewfacquire -u -q -t \"$0/disk\" -S 1MiB -c none \"$1\" >/dev/null";
    QTest::newRow("EWF, compressed") << ewf << "disk.E01";
    QTest::newRow("EWF in 41 segments") << uncompressed << "disk.E01";
    QTest::newRow("EWF entered at its third segment") << uncompressed << "disk.E03";
    QTest::newRow("EWF, SMART's .s01 in segments")
        << "ewfacquire -u -q -t \"$0/disk\" -f smart -S 1MiB -c fast \"$1\" >/dev/null"
        << "disk.s01";
    const QString qemu = "qemu-img convert -f raw \"$1\" ";
    QTest::newRow("VMDK, monolithic sparse") << qemu + "-O vmdk \"$0/disk.vmdk\"" << "disk.vmdk";
    QTest::newRow("VMDK, split in extents")
        << qemu + "-O vmdk -o subformat=twoGbMaxExtentSparse \"$0/disk.vmdk\"" << "disk.vmdk";
    QTest::newRow("VMDK, flat") << qemu + "-O vmdk -o subformat=monolithicFlat \"$0/disk.vmdk\""
                                << "disk.vmdk";
    QTest::newRow("VMDK, stream-optimised")
        << qemu + "-O vmdk -o subformat=streamOptimized \"$0/disk.vmdk\"" << "disk.vmdk";
    // Without force_size, qemu-img rounds the disk up to a whole number of cylinders.
    QTest::newRow("VHD, dynamic") << qemu + "-O vpc -o force_size=on \"$0/disk.vhd\""
                                  << "disk.vhd";
    QTest::newRow("VHD, fixed")
        << qemu + "-O vpc -o subformat=fixed,force_size=on \"$0/disk.vhd\"" << "disk.vhd";
    QTest::newRow("VHDX, dynamic") << qemu + "-O vhdx \"$0/disk.vhdx\"" << "disk.vhdx";
    QTest::newRow("VHDX, fixed") << qemu + "-O vhdx -o subformat=fixed \"$0/disk.vhdx\""
                                 << "disk.vhdx";
    QTest::newRow("qcow2") << qemu + "-O qcow2 \"$0/disk.qcow2\"" << "disk.qcow2";
    QTest::newRow("qcow (version 1)") << qemu + "-O qcow \"$0/disk.qcow\"" << "disk.qcow";
    // Version 2: libqcow reads the zeroed clusters of version 3 from the backing file.
    QTest::newRow("qcow2 on a backing file")
        << "cd \"$0\"; qemu-img convert -f raw -O qcow2 \"$2\" base.qcow2; "
           "qemu-img convert -f raw -O qcow2 -o compat=0.10 -B base.qcow2 -F qcow2 \"$1\" "
           "disk.qcow2"
        << "disk.qcow2";
    QTest::newRow("VMDK on a parent")
        << "cd \"$0\"; qemu-img convert -f raw -O vmdk \"$2\" base.vmdk; "
           "qemu-img convert -f raw -O vmdk -B base.vmdk -F vmdk \"$1\" disk.vmdk"
        << "disk.vmdk";
    // The descriptor inside names the file as it was made; its one extent is the file itself.
    QTest::newRow("VMDK, monolithic sparse, renamed")
        << "cd \"$0\"; " + qemu + "-O vmdk made.vmdk; mv made.vmdk disk.vmdk" << "disk.vmdk";
    QTest::newRow("VMDK, stream-optimised, renamed")
        << "cd \"$0\"; " + qemu + "-O vmdk -o subformat=streamOptimized made.vmdk; "
           "mv made.vmdk disk.vmdk"
        << "disk.vmdk";
    // Flat extents that begin inside their file, after a MiB of another disk (which a read from
    // the file's start would show) or as the halves of the disk stored in the other order.
    const QString descriptor = "printf '# Disk DescriptorFile\\nversion=1\\nCID=fffffffe\\n"
                               "parentCID=ffffffff\\ncreateType=\"monolithicFlat\"\\n"
                               "# Extent description\\n";
    // libvmdk reads the extents only between their heading and the data base.
    const QString data_base = "\\n# The Disk Data Base\\n#DDB\\n";
    const QString sectors = "n=$(($(stat -c %s \"$1\") / 512)); h=$((n / 2)); ";
    QTest::newRow("VMDK, flat extent at an offset")
        << "cd \"$0\"; " + sectors + "head -c 1M \"$2\" > padded.img; cat \"$1\" >> padded.img; " +
               descriptor + "RW %s FLAT \"padded.img\" 2048\\n" + data_base + "' $n > disk.vmdk"
        << "disk.vmdk";
    QTest::newRow("VMDK, two flat extents of one file, the second first")
        << "cd \"$0\"; " + sectors +
               "dd if=\"$1\" bs=512 skip=$h status=none > halves.img; "
               "dd if=\"$1\" bs=512 count=$h status=none >> halves.img; " +
               descriptor +
               "RW %s FLAT \"halves.img\" %s\\nRW %s FLAT \"halves.img\" 0\\n" + data_base + "' "
               "$h $((n - h)) $((n - h)) > disk.vmdk"
        << "disk.vmdk";
}

void tst_disk_containers::containers_show_what_their_raw_image_shows()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    const QString folder = work_.filePath("container");
    QVERIFY(make(script, folder));
    const auto result = open(folder + '/' + opened);
    QVERIFY2(result.accepted, qPrintable(callbacks_.traces));
    QVERIFY2(result.listing == raw_listing_, qPrintable(differences(result.listing, raw_listing_)));
    QCOMPARE(result.spaces.size(), 1);
    QVERIFY(callbacks_.asked.isEmpty());
}

void tst_disk_containers::ewf_traces_the_acquisition()
{
    const QString folder = work_.filePath("acquired");
    QVERIFY(make("ewfacquire -u -q -t \"$0/disk\" -S 1MiB -c fast -d sha1 -C 'case 17' "
                 "-e 'A. Examiner' -E 'item 3' -D 'the disk' -N 'seized on site' \"$1\" "
                 ">/dev/null",
                 folder));
    QVERIFY(open(folder + "/disk.E01").accepted);
    QFile raw(raw_);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    const QString md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    const QString sha1 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    const QStringList expected = {
        "disk.E01: case number: case 17\n", "disk.E01: evidence number: item 3\n",
        "disk.E01: examiner: A. Examiner\n", "disk.E01: description: the disk\n",
        "disk.E01: notes: seized on site\n", "disk.E01: stored MD5: " + md5 + '\n',
        "disk.E01: stored SHA-1: " + sha1 + '\n', "disk.E01: acquisition errors: 0\n"};
    for (const QString& line : expected)
        QVERIFY2(callbacks_.traces.contains(line), qPrintable(line + " in\n" + callbacks_.traces));
    QVERIFY(callbacks_.traces.contains(QRegularExpression("disk.E01: EWF image of \\d+ segment "
                                                          "files?, 41943040 bytes of media\n")));
    QVERIFY(callbacks_.traces.contains(QRegularExpression("disk.E01: acquired: .*2\\d\\d\\d")));
}

void tst_disk_containers::missing_files_are_asked_for_by_name_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("missing");  // moved elsewhere before the file is opened
    QTest::addColumn<bool>("pick");        // picked in the browse dialog, else cancelled
    QTest::addColumn<QString>("trace");    // when cancelled
    const QString ewf = "ewfacquire -u -q -t \"$0/disk\" -S 1MiB -c none \"$1\" >/dev/null";
    QTest::newRow("EWF middle segment, picked") << ewf << "disk.E01" << "disk.E02" << true << "";
    QTest::newRow("EWF middle segment, cancelled")
        << ewf << "disk.E01" << "disk.E05" << false
        << "disk.E01: segment disk.E05 of the EWF image is missing; without it the image "
           "cannot be read\n";
    QTest::newRow("EWF first segment, entered at the second, picked")
        << ewf << "disk.E02" << "disk.E01" << true << "";
    QTest::newRow("EWF last segment, picked") << ewf << "disk.E01" << "disk.E42" << true << "";
    QTest::newRow("EWF last segment, cancelled")
        << ewf << "disk.E01" << "disk.E42" << false
        << "disk.E01: segment disk.E42 of the EWF image is missing, or disk.E41 is cut short or "
           "damaged; without it the image cannot be read\n";
    const QString split = "qemu-img convert -f raw -O vmdk -o subformat=twoGbMaxExtentSparse "
                          "\"$1\" \"$0/disk.vmdk\"";
    QTest::newRow("VMDK extent, picked") << split << "disk.vmdk" << "disk-s001.vmdk" << true << "";
    QTest::newRow("VMDK extent, cancelled")
        << split << "disk.vmdk" << "disk-s001.vmdk" << false
        << "disk.vmdk: the extent disk-s001.vmdk of disk.vmdk is missing; without it the image "
           "cannot be read\n";
    const QString backed = "cd \"$0\"; qemu-img convert -f raw -O qcow2 \"$2\" base.qcow2; "
                           "qemu-img convert -f raw -O qcow2 -o compat=0.10 -B base.qcow2 "
                           "-F qcow2 \"$1\" disk.qcow2";
    QTest::newRow("qcow2 backing file, picked") << backed << "disk.qcow2" << "base.qcow2" << true
                                                << "";
    QTest::newRow("qcow2 backing file, cancelled")
        << backed << "disk.qcow2" << "base.qcow2" << false
        << "disk.qcow2: the backing file base.qcow2 of disk.qcow2 is missing; without it the "
           "image cannot be read\n";
}

void tst_disk_containers::missing_files_are_asked_for_by_name()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QString, missing);
    QFETCH(bool, pick);
    QFETCH(QString, trace);
    const QString folder = work_.filePath("set");
    const QString elsewhere = work_.filePath("elsewhere");
    QVERIFY(make(script, folder));
    QDir(elsewhere).removeRecursively();
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY2(QFile::rename(folder + '/' + missing, elsewhere + '/' + missing),
             qPrintable(QDir(folder).entryList().join(' ')));
    if (pick)
        callbacks_.picks[missing] = elsewhere + '/' + missing;

    const auto result = open(folder + '/' + opened);
    QCOMPARE(callbacks_.asked, QStringList{missing});
    QCOMPARE(result.accepted, pick);
    if (pick)
        QVERIFY2(result.listing == raw_listing_,
                 qPrintable(differences(result.listing, raw_listing_)));
    else
        QVERIFY2(callbacks_.traces.contains(trace), qPrintable(callbacks_.traces));
}

void tst_disk_containers::vmdk_in_two_extents_reads_across_them_data()
{
    QTest::addColumn<bool>("second_beside");  // else cancelled when asked for
    QTest::newRow("both extents beside the descriptor") << true;
    QTest::newRow("the second extent missing") << false;
}

// A disk of 2100 MiB, mostly a hole, whose FAT partition starts 2090 MiB in: it lies in the
// second extent of 2 GB.
void tst_disk_containers::vmdk_in_two_extents_reads_across_them()
{
    QFETCH(bool, second_beside);
    const QString folder = work_.filePath("extents");
    QVERIFY(make("cd \"$0\"; truncate -s 2100M big.img; "
                 "printf 'label: dos\\nstart=4280320, size=16384, type=c\\n' | sfdisk -q big.img; "
                 "mkfs.vfat -C fat.img 8192 >/dev/null; mcopy -i fat.img \"$3\" ::; "
                 "dd if=fat.img of=big.img bs=1M seek=2090 conv=notrunc status=none; "
                 "qemu-img convert -f raw -O vmdk -o subformat=twoGbMaxExtentSparse big.img "
                 "disk.vmdk",
                 folder));
    const auto raw = open(folder + "/big.img");
    QVERIFY(raw.listing.contains("/1 Win95 FAT32 (0x0c) (8 MiB)/b.bin"));
    if (!second_beside)
        QVERIFY(QFile::remove(folder + "/disk-s002.vmdk"));
    const auto result = open(folder + "/disk.vmdk");
    QCOMPARE(result.accepted, second_beside);
    if (second_beside)
        QVERIFY2(result.listing == raw.listing, qPrintable(differences(result.listing, raw.listing)));
    else
        QVERIFY2(callbacks_.traces.contains("disk.vmdk: the extent disk-s002.vmdk of disk.vmdk is "
                                            "missing; without it the image cannot be read\n"),
                 qPrintable(callbacks_.traces));
}

void tst_disk_containers::differencing_vhd_reads_through_its_parent_data()
{
    QTest::addColumn<QString>("parent");  // "base", "other" (another disk) or empty
    QTest::addColumn<bool>("beside");     // the parent lies beside the child, else elsewhere
    QTest::addColumn<bool>("pick");       // picked when asked for
    QTest::addColumn<QString>("trace");   // when the child is not read
    QTest::newRow("parent beside it") << "base" << true << false << "";
    QTest::newRow("parent elsewhere, picked") << "base" << false << true << "";
    QTest::newRow("parent elsewhere, cancelled")
        << "base" << false << false
        << "disk.vhd: the parent base.vhd of disk.vhd is missing; without it the image cannot be "
           "read\n";
    QTest::newRow("another disk as its parent")
        << "other" << true << false
        << "disk.vhd: the parent base.vhd does not fit disk.vhd: ";
}

// The child holds no blocks of its own: every byte is read from its parent.
void tst_disk_containers::differencing_vhd_reads_through_its_parent()
{
    QFETCH(QString, parent);
    QFETCH(bool, beside);
    QFETCH(bool, pick);
    QFETCH(QString, trace);
    const QString folder = work_.filePath("differencing");
    const QString elsewhere = work_.filePath("parents");
    QVERIFY(make("cd \"$0\"; qemu-img convert -f raw -O vpc -o force_size=on \"$1\" base.vhd; "
                 "qemu-img convert -f raw -O vpc -o force_size=on \"$2\" other.vhd; "
                 "qemu-img create -q -f vpc -o subformat=dynamic,force_size=on disk.vhd 40M",
                 folder));
    QVERIFY(make_differencing_vhd(folder + "/base.vhd", folder + "/disk.vhd", "base.vhd"));
    QDir(elsewhere).removeRecursively();
    QVERIFY(QDir().mkpath(elsewhere));
    if (parent == "other")
        QVERIFY(QFile::remove(folder + "/base.vhd") &&
                QFile::rename(folder + "/other.vhd", folder + "/base.vhd"));
    if (!beside)
        QVERIFY(QFile::rename(folder + "/base.vhd", elsewhere + "/base.vhd"));
    if (pick)
        callbacks_.picks["base.vhd"] = elsewhere + "/base.vhd";

    const auto result = open(folder + "/disk.vhd");
    QCOMPARE(callbacks_.asked, beside ? QStringList() : QStringList{"base.vhd"});
    QCOMPARE(result.accepted, trace.isEmpty());
    if (trace.isEmpty())
        QVERIFY2(result.listing == raw_listing_,
                 qPrintable(differences(result.listing, raw_listing_)));
    else
        QVERIFY2(callbacks_.traces.contains(trace), qPrintable(callbacks_.traces));
}

// The last cluster (of 4 KiB) lies in the unallocated space after the partitions, at the end of
// the file; libqcow (20201213) overran its buffer there when the file ended inside it.
void tst_disk_containers::qcow2_cut_inside_a_cluster_reads_on_as_zeros()
{
    const QString folder = work_.filePath("cut");
    QVERIFY(make("qemu-img convert -f raw \"$1\" -O qcow2 -o cluster_size=4096 "
                 "\"$0/disk.qcow2\"; truncate -s -521 \"$0/disk.qcow2\"",
                 folder));
    const auto result = open(folder + "/disk.qcow2");
    QVERIFY2(result.accepted, qPrintable(callbacks_.traces));
    QCOMPARE(result.listing.value("/2 partition (16 MiB)/sub/b.bin"),
             raw_listing_.value("/2 partition (16 MiB)/sub/b.bin"));
}

// The disk grew past its backing file (a GPT disk): the backup partition table that TSK looks for
// at its end, and the unallocated space after the partitions, lie past the end of the backing
// file, which reads as zeros there. Patterns written into the image's own clusters, one inside a
// file of the backing disk and one past its end, are read from the image.
void tst_disk_containers::qcow_larger_than_its_backing_file_reads_zeros_past_it_data()
{
    QTest::addColumn<QString>("script");
    const auto b_bin = disk_kit::runs_of(
        raw_, disk_kit::fat_partition_offset,
        disk_kit::inode_of(raw_, disk_kit::fat_partition_offset, "sub/b.bin"));
    QVERIFY(!b_bin.isEmpty());
    const unsigned long long inside = disk_kit::image_offset_of(b_bin, 50000) / 4096 * 4096;
    const QString writes = QString("; for at in %1 $((size - 200000)); do qemu-io -f qcow2 -c "
                                   "\"write -q -P 90 $at 4096\" disk.qcow2; done")
                               .arg(inside);
    const QString base = "cd \"$0\"; size=$(($(stat -c %s \"$1\") * 2)); ";
    const QString qcow2 = base + "qemu-img convert -f raw -O qcow2 \"$1\" base.qcow2; ";
    QTest::newRow("qcow2 made twice as large")
        << qcow2 + "qemu-img create -q -f qcow2 -b base.qcow2 -F qcow2 disk.qcow2 $size" + writes;
    QTest::newRow("qcow2 version 2 made twice as large")
        << qcow2 + "qemu-img create -q -f qcow2 -o compat=0.10 -b base.qcow2 -F qcow2 "
                   "disk.qcow2 $size" + writes;
    QTest::newRow("qcow2 resized to twice its size")
        << qcow2 + "qemu-img create -q -f qcow2 -b base.qcow2 -F qcow2 disk.qcow2; "
                   "qemu-img resize -q disk.qcow2 $size" + writes;
    QTest::newRow("qcow2 with small clusters")
        << qcow2 + "qemu-img create -q -f qcow2 -o cluster_size=4096 -b base.qcow2 -F qcow2 "
                   "disk.qcow2 $size" + writes;
}

void tst_disk_containers::qcow_larger_than_its_backing_file_reads_zeros_past_it()
{
    QFETCH(QString, script);
    const QString folder = work_.filePath("grown");
    QVERIFY(make(script + "; qemu-img convert -O raw disk.qcow2 converted.img", folder));
    const QString expected = listing_in_child(folder + "/converted.img");
    QVERIFY(expected.contains("/1 partition (16 MiB)/sub/b.bin"));
    QCOMPARE(listing_in_child(folder + "/disk.qcow2"), expected);
}

// Where a backing file is larger than its own, the image on it would need both to read as zeros
// past their ends, which libqcow's chain cannot be made to do. A version 1 image on a backing file
// has level-2 tables longer than a cluster, which libqcow misreads (and loops on when it is larger
// than its backing file).
void tst_disk_containers::qcow_images_that_libqcow_misreads_are_refused_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("trace");
    const QString qcow2 = "qemu-img create -q -f qcow2 -o compat=0.10 ";
    QTest::newRow("qcow2 chain that grows twice")
        << "qemu-img create -q -f qcow2 a.qcow2 1M; " + qcow2 + "-b a.qcow2 -F qcow2 b.qcow2 2M; " +
               qcow2 + "-b b.qcow2 -F qcow2 disk.qcow2 3M"
        << "disk.qcow2: the backing file b.qcow2 of disk.qcow2 is larger than its own backing "
           "file and smaller than disk.qcow2, which cannot be read here\n";
    QTest::newRow("qcow (version 1) on a backing file")
        << "qemu-img convert -f raw -O qcow \"$1\" base.qcow; "
           "qemu-img create -q -f qcow -b base.qcow -F qcow disk.qcow2 80M; "
           "qemu-io -f qcow -c \"write -q -P 90 1M 4096\" disk.qcow2"
        << "disk.qcow2: its level-2 tables are not one cluster long, as qemu writes a version 1 "
           "image on a backing file, and libqcow misreads such an image: it cannot be read here\n";
}

void tst_disk_containers::qcow_images_that_libqcow_misreads_are_refused()
{
    QFETCH(QString, script);
    QFETCH(QString, trace);
    const QString folder = work_.filePath("refused");
    QVERIFY(make("cd \"$0\"; " + script, folder));
    QCOMPARE(listing_in_child(folder + "/disk.qcow2"), "refused: " + trace);
}

// libewf takes about nine times what a header inflates to, and seconds per 100 MiB. The image is
// whole otherwise: its tables and checksums fit.
void tst_disk_containers::ewf_header_that_inflates_to_hundreds_of_mib_is_refused()
{
    const QString folder = work_.filePath("inflating");
    QVERIFY(make("ewfacquire -u -q -t \"$0/disk\" -c fast \"$1\" >/dev/null", folder));
    QVERIFY(make_header_inflate_to(folder + "/disk.E01", 200 << 20));
    QCOMPARE(listing_in_child(folder + "/disk.E01"),
             "refused: disk.E01: its header sections inflate to more than 1 MiB (the header2 "
             "section at byte 13), where real ones hold a few KiB of text: the EWF image cannot "
             "be read here\n");
}

void tst_disk_containers::bad_containers_say_why_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("trace");  // a regular expression
    const QString qemu = "qemu-img convert -f raw \"$1\" ";
    QTest::newRow("EWF cut short")
        << "ewfacquire -u -q -t \"$0/disk\" -c fast \"$1\" >/dev/null; "
           "truncate -s 30000 \"$0/disk.E01\""
        << "disk.E01" << "disk.E01: (segment disk.E02 of the EWF image is missing, or disk.E01 "
                         "is cut short or damaged|the EWF image cannot be opened)";
    QTest::newRow("EWF tables wrecked")
        << "ewfacquire -u -q -t \"$0/disk\" -c fast \"$1\" >/dev/null; "
           "head -c 20000 /dev/zero | dd of=\"$0/disk.E01\" bs=1 seek=13 conv=notrunc status=none"
        << "disk.E01" << "disk.E01: (segment disk.E02 of the EWF image is missing, or disk.E01 "
                         "is cut short or damaged|the EWF image cannot be opened: .+\n)";
    QTest::newRow("VHD header wrecked")
        << qemu + "-O vpc \"$0/disk.vhd\"; "
                  "head -c 1024 /dev/zero | dd of=\"$0/disk.vhd\" bs=1 seek=512 conv=notrunc "
                  "status=none"
        << "disk.vhd" << "disk.vhd: cannot be opened as a VHD or VHDX image: .+\n";
    QTest::newRow("VHDX cut short")
        << qemu + "-O vhdx \"$0/disk.vhdx\"; truncate -s 100000 \"$0/disk.vhdx\""
        << "disk.vhdx" << "disk.vhdx: (cannot be opened|the virtual disk)";
    QTest::newRow("qcow2 cut short")
        << qemu + "-O qcow2 \"$0/disk.qcow2\"; truncate -s 70000 \"$0/disk.qcow2\""
        << "disk.qcow2" << "disk.qcow2: (cannot be opened|the virtual disk)";
    QTest::newRow("qcow2 backing files in a loop")
        << "cd \"$0\"; qemu-img create -q -f qcow2 a.qcow2 40M; "
           "qemu-img create -q -f qcow2 -b a.qcow2 -F qcow2 b.qcow2; "
           "qemu-img rebase -u -b b.qcow2 -F qcow2 a.qcow2"
        << "a.qcow2" << "a.qcow2: the chain of backing files loops: b.qcow2 names a.qcow2, "
                        "which comes before it\n";
    QTest::newRow("qcow2 on itself")
        << "cd \"$0\"; qemu-img create -q -f qcow2 a.qcow2 40M; "
           "qemu-img rebase -u -b a.qcow2 -F qcow2 a.qcow2"
        << "a.qcow2" << "a.qcow2: the chain of backing files loops: a.qcow2 names a.qcow2";
    QTest::newRow("qcow2 version 3 on a backing file")
        << "cd \"$0\"; qemu-img create -q -f qcow2 base.qcow2 40M; "
           "qemu-img create -q -f qcow2 -b base.qcow2 -F qcow2 disk.qcow2"
        << "disk.qcow2" << "disk.qcow2: clusters that this version 3 image marks as "
                           "zeroed are read from its backing file";
    QTest::newRow("qcow2 on a raw image")
        << "cd \"$0\"; qemu-img create -q -f qcow2 -b \"$1\" -F raw disk.qcow2; cp \"$1\" ."
        << "disk.qcow2" << "disk.qcow2: the backing file disk.img of disk.qcow2 is not a qcow "
                           "image, which cannot be read here\n";
    QTest::newRow("VMDK descriptor naming no extents")
        << "printf '# Disk DescriptorFile\\nversion=1\\ncreateType=\"monolithicFlat\"\\n' "
           "> \"$0/disk.vmdk\""
        << "disk.vmdk" << "disk.vmdk: .+\n";
    QTest::newRow("VMDK flat extent beginning past its file's end")
        << "cd \"$0\"; head -c 1M /dev/zero > flat.img; printf '# Disk DescriptorFile\\n"
           "version=1\\ncreateType=\"monolithicFlat\"\\n# Extent description\\n"
           "RW 2048 FLAT \"flat.img\" 4096\\n\\n# The Disk Data Base\\n#DDB\\n' > disk.vmdk"
        << "disk.vmdk" << "disk.vmdk: the extent flat.img begins at sector 4096, past the end of "
                          "that file; the image cannot be read\n";
    QTest::newRow("empty VHD disk")
        << "qemu-img create -q -f vpc \"$0/disk.vhd\" 8M" << "disk.vhd"
        << "disk.vhd: the virtual disk of the VHD image \\(\\d+ bytes\\) holds no partition "
           "table or file system that can be read\n";
}

void tst_disk_containers::bad_containers_say_why()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QString, trace);
    const QString folder = work_.filePath("bad");
    QVERIFY(make(script, folder));
    const auto result = open(folder + '/' + opened);
    QVERIFY(!result.accepted);
    QVERIFY2(callbacks_.traces.contains(QRegularExpression(trace)), qPrintable(callbacks_.traces));
}

QTEST_MAIN(tst_disk_containers)
#include "tst_disk_containers.moc"
