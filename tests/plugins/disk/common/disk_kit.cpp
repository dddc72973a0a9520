/*
 * Builds a small tree of known files, packs it into disk images with command-line tools, and reads
 * those images back with such tools to get reference values. make_tree comes first, because
 * make_image copies its folder; the partitioned kinds call make_image again for the two file
 * systems they hold. extract and files_of turn an image into a map that can be compared with
 * another, while runs_of, inode_of and last_free_unit parse Sleuth Kit listings, whose unit
 * numbers become byte offsets in the image. Failures come back as false, an empty value or 0
 * instead of exceptions.
 */
#include "disk_kit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtDebug>

namespace disk_kit {

namespace {

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // The time is set only after the data is closed, since a later flush would date the file anew.
    // Reopening with WriteOnly would truncate it, hence ReadWrite.
    file.close();
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(source_time(), QFileDevice::FileModificationTime);
}

// 1 MiB with "middle" at 700,000 and holes around it: ext4 (mke2fs -d) keeps them as holes.
bool write_sparse(const QString& path)
{
    QFile file(path);
    // resize makes the full length without writing data, and the seek leaves the start unwritten
    // too, so only the six bytes need storage.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(1 << 20) || !file.seek(700000) ||
        file.write("middle") != 6)
        return false;
    file.close();
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(source_time(), QFileDevice::FileModificationTime);
}

// Different bytes at every offset of a file, and different files.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 7 alone repeats every 256 bytes; i / 251 shifts each stretch, so a block read from the
    // wrong place shows. With seed 2, byte 0 is 2 and byte 256 is (1792 + 1 + 2) & 0xff = 3.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251 + seed) & 0xff);
    return bytes;
}

// sfdisk, dd with bs=512 and the Sleuth Kit's -o all count in 512-byte sectors. A remainder is
// dropped, so offset must be a multiple of 512: 1 MiB gives 2048, 17 MiB gives 34816.
QString sectors(unsigned long long offset)
{
    return QString::number(offset / 512);
}

bool make_fat(const QString& tree, const QString& path, const QStringList& options)
{
    // The entries are passed one by one so that they land in the image's root, not inside a folder
    // named after tree.
    QStringList sources;
    for (const QString& name : QDir(tree).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        sources << tree + '/' + name;
    // This stays set for the whole test process, so mcopy runs started later inherit it as well.
    qputenv("MTOOLS_SKIP_CHECK", "1");
    // -C creates the file with 16384 blocks of 1 KiB, the 16 MiB that make_disk reserves for a
    // partition. mcopy's -m keeps the source times, which would otherwise be the time of the copy.
    return run("mkfs.vfat", options + QStringList{"-C", path, "16384"}) &&
           run("mcopy", QStringList{"-s", "-m", "-i", path} + sources + QStringList{"::"});
}

bool make_ntfs(const QString& tree, const QString& path)
{
    // mkntfs formats an existing file, so truncate has to give it its size first; -F makes it
    // accept something that is not a block device.
    if (!run("truncate", {"-s", "8M", path}) || !run("mkntfs", {"-q", "-F", "-f", path}))
        return false;
    for (const QString& name : QDir(tree).entryList(QDir::Files)) {
        if (!run("ntfscp", {"-q", "-t", path, tree + '/' + name, name}))
            return false;
    }
    // Writes the bytes of c.txt into the stream "notes" of a.txt, which the loop above has already
    // copied; the unnamed data of a.txt stays as it was.
    return run("ntfscp", {"-q", "-N", "notes", path, tree + "/sub/deeper/c.txt", "a.txt"});
}

// A partitioned disk: FAT at 1 MiB (16 MiB), ext4 at 17 MiB (16 MiB), 40 MiB in all.
bool make_disk(const QString& label, const QString& tree, const QString& path)
{
    const QString fat = path + ".fat", ext4 = path + ".ext4";
    // Both sizes are 32768 sectors, 16 MiB, which the images from make_image must not exceed. The
    // table starts them at sectors 2048 and 34816, so the first ends exactly where the second
    // begins.
    const QString table =
        QString("label: %1\nstart=%2, size=32768, type=%3\nstart=%4, size=32768\n")
            .arg(label, sectors(fat_partition_offset),
                 label == "gpt" ? "EBD0A0A2-B9E5-4433-87C0-68B6B72699C7" : "c",
                 sectors(ext4_partition_offset));
    // sfdisk reads the table from its standard input, which run cannot supply. Closing the write
    // channel gives it the end of input that it waits for.
    QProcess sfdisk;
    bool made = make_image(kind::fat, tree, fat) && make_image(kind::ext4, tree, ext4) &&
                run("truncate", {"-s", "40M", path});
    if (made) {
        sfdisk.start("sfdisk", {"-q", path});
        sfdisk.write(table.toUtf8());
        sfdisk.closeWriteChannel();
        made = sfdisk.waitForFinished() && sfdisk.exitCode() == 0;
    }
    // conv=notrunc keeps what lies behind the written part. Without it dd would cut the image at
    // the seek position and lose the rest of the disk, such as the backup table at the end of a
    // GPT disk.
    made = made
           && run("dd", {"if=" + fat, "of=" + path, "bs=512",
                         "seek=" + sectors(fat_partition_offset), "conv=notrunc", "status=none"})
           && run("dd", {"if=" + ext4, "of=" + path, "bs=512",
                         "seek=" + sectors(ext4_partition_offset), "conv=notrunc", "status=none"});
    // The two partial images are removed on failure too, so a later call can create them afresh.
    QFile::remove(fat);
    QFile::remove(ext4);
    return made;
}

// Sets the time of every file in folder from fls's body file of image.
bool date_from_fls(const QString& image, const QString& folder)
{
    const QString body = output_of("fls", {"-r", "-p", "-m", "/", image});
    if (body.isEmpty())
        return false;
    // A body file line has eleven fields separated by "|": the name is field 1 and the
    // modification time field 8, in seconds since 1970.
    const int mtime = 8;
    for (const QString& line : body.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('|');
        QFile file(folder + fields.value(1));
        // Lines for folders, metadata files or streams have no regular file in folder and are
        // passed over. The count is tested before fields[mtime] is read.
        if (fields.size() < 11 || !QFileInfo(file).isFile())
            continue;
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(QDateTime::fromSecsSinceEpoch(fields[mtime].toLongLong(), Qt::UTC),
                              QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

// The files of the NTFS image's top level, as ntfs-3g's ntfsls lists and ntfscat reads them.
bool extract_ntfs(const QString& image, const QString& folder)
{
    const QString names = output_of("ntfsls", {image});
    for (const QString& name : names.split('\n', Qt::SkipEmptyParts)) {
        QProcess cat;
        // The output goes straight to the file, so binary data is never decoded as text; this must
        // be set before start.
        cat.setStandardOutputFile(folder + '/' + name);
        cat.start("ntfscat", {image, name});
        if (!cat.waitForFinished() || cat.exitCode() != 0)
            return false;
    }
    return true;
}

} // namespace

QDateTime source_time()
{
    return QDateTime(QDate(2011, 3, 4), QTime(5, 6, 8), Qt::UTC);
}

// Waits up to two minutes. A program that succeeds but prints nothing also gives an empty string,
// so callers cannot tell that from a failure.
QString output_of(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ') << "failed:"
                             << process.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    // Merging the channels lets one readAll show errors and normal output together in the warning.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    // No shell is involved: a name with a space needs no quoting, and a pattern such as "::*"
    // reaches the program unexpanded.
    process.start(program, arguments);
    // The exit code means nothing after a crash, so the exit status is checked as well.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return true;
    qWarning().noquote() << program << arguments.join(' ') << "failed:" << process.readAll();
    return false;
}

// mkpath comes first because the writes do not create folders. The chain stops at the first
// failure and leaves the files made so far. Each patterned file has its own seed, so swapped
// contents are noticed.
bool make_tree(const QString& folder)
{
    return QDir().mkpath(folder + "/sub/deeper") && write_file(folder + "/a.txt", "alpha\n") &&
           write_file(folder + "/with space.txt", pattern(3000, 1)) &&
           write_file(folder + "/empty.txt", QByteArray()) &&
           write_file(folder + "/big.bin", pattern(300000, 2)) &&
           write_sparse(folder + "/sparse.bin") &&
           write_file(folder + "/sub/b.bin", pattern(100000, 3)) &&
           write_file(folder + "/sub/deeper/c.txt", "deep\n");
}

const char* name_of(kind k)
{
    switch (k) {
    case kind::fat: return "fat";
    case kind::fat12: return "fat12";
    case kind::ext2: return "ext2";
    case kind::ext4: return "ext4";
    case kind::ntfs: return "ntfs";
    case kind::iso: return "iso";
    case kind::ufs: return "ufs";
    case kind::mbr: return "mbr";
    case kind::gpt: return "gpt";
    }
    return "?";
}

// Each tool fills its image without mounting it. For mbr and gpt, make_disk calls back here with
// fat and ext4 only, so the recursion ends after one level.
bool make_image(kind k, const QString& tree, const QString& path)
{
    switch (k) {
    case kind::fat: return make_fat(tree, path, {});
    case kind::fat12: return make_fat(tree, path, {"-F", "12"});
    case kind::ext2: return run("mke2fs", {"-q", "-t", "ext2", "-d", tree, path, "16M"});
    case kind::ext4: return run("mke2fs", {"-q", "-t", "ext4", "-d", tree, path, "16M"});
    case kind::ntfs: return make_ntfs(tree, path);
    case kind::iso:
        return run("xorriso", {"-as", "mkisofs", "-quiet", "-J", "-R", "-o", path, tree});
    case kind::ufs:
        return run("makefs", {"-t", "ffs", "-o", "version=1", "-s", "16m", path, tree});
    case kind::mbr: return make_disk("dos", tree, path);
    case kind::gpt: return make_disk("gpt", tree, path);
    }
    return false;
}

// Only the FAT and ext cases use offset: mtools takes it after "@@" and debugfs after "?offset=",
// both in bytes. For NTFS the times are set last, because writing the contents changes them.
bool extract(kind k, const QString& image, unsigned long long offset, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QString at = QString::number(offset);
    switch (k) {
    case kind::fat:
    case kind::fat12:
        return run("mcopy", {"-s", "-m", "-n", "-i", image + "@@" + at, "::*", folder});
    case kind::ext2:
    case kind::ext4: return run("debugfs", {"-R", "rdump / " + folder, image + "?offset=" + at});
    case kind::iso:
        return run("xorriso", {"-osirrox", "on", "-indev", image, "-extract", "/", folder});
    case kind::ntfs: return extract_ntfs(image, folder) && date_from_fls(image, folder);
    case kind::ufs:
    case kind::mbr:
    case kind::gpt: break;
    }
    return false;
}

// Searches the whole image for the name instead of walking its folders, then rewrites the seven
// time bytes in place. No length changes, so nothing else in the image moves.
bool shift_iso9660_record(const QString& name, int quarters, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray image = file.readAll();
    // A record holds its name from byte 33, its length in byte 32, and from byte 18 the
    // recording time: years since 1900, month, day, hour, minute, second, offset in quarters.
    QByteArray joliet;  // UTF-16, big-endian, without the version
    for (const QChar c : name)
        joliet.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    // Primary records hold the name in upper case with a version: "a.txt" is looked for as
    // "A.TXT;1", 7 bytes, and in Joliet as 10 bytes.
    const QByteArray primary = name.toUpper().toLatin1() + ";1";
    int changed = 0;
    for (const QByteArray& spelt : {primary, joliet}) {
        // A match before byte 33 could not have a whole record header in front of it.
        for (qsizetype at = image.indexOf(spelt); at >= 33; at = image.indexOf(spelt, at + 1)) {
            // The length byte tells a record's name from the same bytes in file data or inside a
            // longer name.
            if (quint8(image[at - 1]) != spelt.size())
                continue;
            char* time = image.data() + at - 33 + 18;
            // The stored time is local, with a signed offset in units of 15 minutes; subtracting
            // it gives UTC. For 05:06:08 at offset 0 and quarters = 8, 7200 seconds are added, and
            // 07:06:08 with offset 8 is stored: the same instant.
            const QDateTime utc =
                QDateTime(QDate(1900 + quint8(time[0]), time[1], time[2]),
                          QTime(time[3], time[4], time[5]), Qt::UTC)
                    .addSecs(-qint8(time[6]) * 900);
            const QDateTime local = utc.addSecs(quarters * 900);
            const char fields[] = {char(local.date().year() - 1900), char(local.date().month()),
                                   char(local.date().day()),         char(local.time().hour()),
                                   char(local.time().minute()),      char(local.time().second()),
                                   char(quarters)};
            std::copy(std::begin(fields), std::end(fields), time);
            ++changed;
        }
    }
    return changed > 0 && file.seek(0) && file.write(image) == image.size();
}

// Folders themselves are not listed, so an empty one leaves no trace. The skip expressions are
// unanchored and match anywhere in a name unless they say otherwise.
QMap<QString, QString> files_of(const QString& folder, const QStringList& skip)
{
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        bool skipped = false;
        for (const QString& pattern : skip)
            skipped = skipped || QRegularExpression(pattern).match(info.fileName()).hasMatch();
        if (skipped)
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray sha1 = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
        // Times are written in UTC and whole seconds, so neither the local zone nor fractions that
        // a file system drops make two maps differ.
        files.insert(QDir(folder).relativeFilePath(path),
                     QString("%1:%2:%3").arg(info.size()).arg(QString::fromLatin1(sha1.toHex()),
                          info.lastModified().toUTC().toString(Qt::ISODate)));
    }
    return files;
}

namespace {

// The size of the units that the tools' block numbers count in the file system at byte offset
// of image; 0 when fsstat does not tell.
unsigned long long unit_size(const QString& image, unsigned long long offset)
{
    const QString stat = output_of("fsstat", {"-o", sectors(offset), image});
    // UFS lists fragments, not its (larger) blocks.
    QRegularExpressionMatch unit = QRegularExpression("Fragment Size: (\\d+)").match(stat);
    // The group that names the size does not capture, so the number is capture 1 in both
    // expressions.
    if (!unit.hasMatch())
        unit = QRegularExpression("(?:Block Size|Sector Size): (\\d+)").match(stat);
    return unit.hasMatch() ? unit.captured(1).toULongLong() : 0;
}

} // namespace

runs runs_of(const QString& image, unsigned long long offset, const QString& inode)
{
    const unsigned long long size = unit_size(image, offset);
    const QString listing = output_of("istat", {"-o", sectors(offset), image, inode});
    // FAT listings head the list with "Sectors:", ext listings with "Direct Blocks:". The numbers
    // begin on the next line.
    const qsizetype list_start = listing.indexOf(QRegularExpression("(Sectors|Direct Blocks):"));
    if (size == 0 || list_start < 0)
        return {};
    runs file_runs;
    const QString numbers = listing.mid(listing.indexOf('\n', list_start));
    for (const QString& word : numbers.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        bool number = false;
        const unsigned long long block = word.toULongLong(&number);
        // The first word that is no number ends the list, for example the heading of ext2's
        // indirect blocks, which hold block numbers and not file data.
        if (!number)
            break;
        if (block == 0)
            continue;  // istat fills FAT's last line with zeros; block 0 is never a file's
        const unsigned long long start = offset + block * size;
        // Units that touch are joined. At offset 0 with 512-byte units, 100 101 102 200 become the
        // runs (51200, 1536) and (102400, 512).
        if (!file_runs.isEmpty() && file_runs.last().first + file_runs.last().second == start)
            file_runs.last().second += size;
        else
            file_runs.append({start, size});
    }
    return file_runs;
}

// Takes each run's length off logical until the rest falls inside one: with the runs (51200, 1536)
// and (102400, 512), byte 1600 leaves 64 and gives 102464. Runs do not record holes, so logical
// matches the file's own offset only where no hole comes before it.
unsigned long long image_offset_of(const runs& file_runs, unsigned long long logical)
{
    for (const auto& [start, length] : file_runs) {
        if (logical < length)
            return start + logical;
        logical -= length;
    }
    return 0;
}

// The address stays text, trimmed of its line end, because runs_of hands it back to istat as an
// argument.
QString inode_of(const QString& image, unsigned long long offset, const QString& path)
{
    return output_of("ifind", {"-o", sectors(offset), "-n", path, image}).trimmed();
}

unsigned long long last_free_unit(const QString& image, unsigned long long offset)
{
    const unsigned long long size = unit_size(image, offset);
    const QStringList lines =
        output_of("blkls", {"-l", "-o", sectors(offset), image}).split('\n', Qt::SkipEmptyParts);
    bool number = false;
    // Each unit's line starts with its number, before a "|". If the last line is a heading or
    // there is none, the conversion fails and the result is 0. A last line "32767|f" with 512-byte
    // units at offset 0 gives 16776704.
    const unsigned long long unit =
        lines.value(lines.size() - 1).section('|', 0, 0).toULongLong(&number);
    return number && size > 0 ? offset + unit * size : 0;
}

} // namespace disk_kit
