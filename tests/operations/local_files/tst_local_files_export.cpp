// Exporting real local folders: a folder that holds a link back to one of its own ancestors is
// exported once, to an end; the log says what was left out and a warning names the folder. A file
// or folder exported onto itself stays as it was; a folder exported into itself or one of its own
// subfolders is refused before anything is written.
#include "../../engine/common/plugin_folder.h"
#include "../../recording_sink.h"
#include "../common/explorer_helpers.h"
#include "../common/modal_answerer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <sys/xattr.h>

namespace {

void write_file(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Every path below root, relative to it, sorted; folders end with "/".
QStringList tree_below(const QString& root)
{
    QStringList paths;
    // System adds entries such as dangling links. Subdirectories are entered but links to folders
    // are not, as FollowSymlinks is absent, so the walk ends even in a tree with loops.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        paths << (it.fileInfo().isDir() ? relative + "/" : relative);
    }
    // The iterator promises no order, so the list is sorted before it is compared.
    paths.sort();
    return paths;
}

QByteArray content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Bytes that differ from one offset to the next, so that a shifted or partial copy shows.
QByteArray numbered(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 4099);
    return bytes;
}

// A second mount of a folder, for one test; needs root, and gone again with the object.
class scoped_bind {
public:
    scoped_bind(const QString& from, const QString& to) : to_(QFile::encodeName(to))
    {
        mounted_ = geteuid() == 0
                   && mount(QFile::encodeName(from).constData(), to_.constData(), nullptr, MS_BIND,
                            nullptr) == 0;
    }
    ~scoped_bind()
    {
        if (mounted_)
            umount(to_.constData());
    }
    bool mounted() const { return mounted_; }

private:
    QByteArray to_;
    bool mounted_ = false;
};

} // namespace

class tst_local_files_export : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void link_to_an_ancestor_is_exported_as_a_link();
    void exported_onto_itself_stays_as_it_was_data();
    void exported_onto_itself_stays_as_it_was();
    void folder_into_itself_is_refused_data();
    void folder_into_itself_is_refused();
    void folder_swapped_for_a_link_leads_nowhere_else();
    void second_mount_of_the_destination_is_not_followed();
    void leftover_goes_where_only_folders_are_written();

private:
    // Selects the row of the local path and exports it into target, pressing "&Overwrite" for
    // each question; returns what the boxes said.
    // The boxes seen while path is exported into target, each answered with the next of presses
    // ("" for the default button).
    QStringList export_path(const QString& path, const QString& target,
                            const QStringList& presses = QStringList(10, "&Overwrite"));

    std::unique_ptr<plugin_folder> plugins_;
    std::unique_ptr<QTemporaryDir> source_;
    QString top_; // source_/top: a.txt, big.bin (2 MiB), sub/b.txt
};

void tst_local_files_export::init()
{
    plugins_ = std::make_unique<plugin_folder>();
    QVERIFY(QDir().mkpath(plugin_folder::path()));
    QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")));
    source_ = std::make_unique<QTemporaryDir>();
    QVERIFY(source_->isValid());
    top_ = source_->filePath("top");
    QVERIFY(QDir().mkpath(top_ + "/sub"));
    write_file(top_ + "/a.txt", "alpha");
    write_file(top_ + "/big.bin", numbered(2 << 20));
    write_file(top_ + "/sub/b.txt", "b");
}

void tst_local_files_export::cleanup()
{
    source_.reset();
    plugins_.reset();
}

QStringList tst_local_files_export::export_path(const QString& path, const QString& target,
                                                const QStringList& presses)
{
    recording_sink sink;
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, &sink));
    if (!explorer || !explorer->jump_to_path(QFile::encodeName(path).constData(), false))
        return {"(no row for " + path + ")"};
    const QList<QTreeWidgetItem*> selected = explorer->view()->selectedItems();
    if (selected.size() != 1)
        return {"(no row for " + path + ")"};
    const QList<lvi*> rows{static_cast<lvi*>(selected.first())};
    modal_answerer answerer;
    for (const QString& press : presses)
        answerer.press_in_message_box(press);
    explorer->launch([=](cancel_token& cancel) { explorer->export_items(rows, target, cancel); });
    if (!operation_ended(*explorer) || !posted_calls_ran())
        return {"(the export did not end)"};
    if (sink.text().contains("Exception"))
        return answerer.seen << sink.text();
    return answerer.seen;
}

void tst_local_files_export::link_to_an_ancestor_is_exported_as_a_link()
{
    QTemporaryDir destination;
    QVERIFY(destination.isValid());
    const QString top = top_;
    QVERIFY(symlink("..", QFile::encodeName(top + "/sub/loop").constData()) == 0);

    recording_sink sink;
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, &sink));
    QVERIFY(explorer);
    QVERIFY(explorer->jump_to_path(QFile::encodeName(top).constData(), false));
    const QList<QTreeWidgetItem*> selected = explorer->view()->selectedItems();
    QCOMPARE(selected.size(), 1);
    const QList<lvi*> rows{static_cast<lvi*>(selected.first())};
    const QString target = destination.path();
    modal_answerer answerer;
    answerer.press_in_message_box();
    explorer->launch([=](cancel_token& cancel) { explorer->export_items(rows, target, cancel); });
    QVERIFY(operation_ended(*explorer));
    QTRY_VERIFY(answerer.finished());
    // The link is written as the link it is, never followed.
    QCOMPARE(answerer.seen,
             QStringList{"Quarvel: Exported 4 files and 2 folders (2.0 MiB) to " + target + "."});
    QCOMPARE(tree_below(target), (QStringList{"top/", "top/a.txt", "top/big.bin", "top/sub/",
                                              "top/sub/b.txt", "top/sub/loop/"}));
    QVERIFY(QFileInfo(target + "/top/sub/loop").isSymLink());
    QCOMPARE(QFileInfo(target + "/top/sub/loop").symLinkTarget(), target + "/top");
    QVERIFY2(!sink.text().contains("Exception"), qPrintable(sink.text()));
}

void tst_local_files_export::exported_onto_itself_stays_as_it_was_data()
{
    QTest::addColumn<QString>("exported"); // below top_'s folder
    QTest::addColumn<QString>("into");
    QTest::addColumn<QStringList>("named"); // the files the summary names as the source itself
    QTest::newRow("small file into its folder") << "top/a.txt" << "top" << QStringList{"a.txt"};
    QTest::newRow("reserved file into its folder") << "top/big.bin" << "top"
                                                   << QStringList{"big.bin"};
    QTest::newRow("folder into its parent")
        << "top" << "" << QStringList{"top/a.txt", "top/big.bin", "top/sub/b.txt"};
}

// A file exported onto itself is not asked about and not touched: the same inode, its other
// names, its set-id bit and its time to the nanosecond stay; the summary says why it was not
// written.
void tst_local_files_export::exported_onto_itself_stays_as_it_was()
{
    QFETCH(QString, exported);
    QFETCH(QString, into);
    QFETCH(QStringList, named);
    const QByteArray a_txt = QFile::encodeName(top_ + "/a.txt");
    QCOMPARE(chmod(a_txt.constData(), 04755), 0);
    QCOMPARE(link(a_txt.constData(), QFile::encodeName(source_->filePath("a-link")).constData()), 0);
    const timespec times[2] = {{0, UTIME_OMIT}, {1274084430, 123456789}};
    QCOMPARE(utimensat(AT_FDCWD, a_txt.constData(), times, 0), 0);
    struct stat before_stat {};
    QCOMPARE(stat(a_txt.constData(), &before_stat), 0);
    const QStringList before = tree_below(source_->path());
    const QStringList seen =
        export_path(source_->filePath(exported),
                    into.isEmpty() ? source_->path() : source_->filePath(into), {""});
    QCOMPARE(seen.size(), 1);
    for (const QString& file : named)
        QVERIFY2(seen[0].contains("\n" + file + ": is the source itself, left as it was"),
                 qPrintable(seen[0]));
    struct stat after_stat {};
    QCOMPARE(stat(a_txt.constData(), &after_stat), 0);
    QCOMPARE(after_stat.st_ino, before_stat.st_ino);
    QCOMPARE(after_stat.st_nlink, nlink_t(2));
    QCOMPARE(after_stat.st_mode & 07777, mode_t(04755));
    QCOMPARE(after_stat.st_mtim.tv_nsec, before_stat.st_mtim.tv_nsec);
    QCOMPARE(tree_below(source_->path()), before);
    QCOMPARE(content(top_ + "/a.txt"), QByteArray("alpha"));
    QVERIFY(content(top_ + "/big.bin") == numbered(2 << 20));
    QCOMPARE(content(top_ + "/sub/b.txt"), QByteArray("b"));
}

void tst_local_files_export::folder_into_itself_is_refused_data()
{
    QTest::addColumn<QString>("exported"); // below top_'s folder
    QTest::addColumn<QString>("into");
    QTest::addColumn<QString>("how"); // "link": a link is on the way; "bind": a second mount
    QTest::newRow("into itself") << "top" << "top" << "";
    QTest::newRow("into its subfolder") << "top" << "top/sub" << "";
    QTest::newRow("into its subfolder through a link") << "top" << "to-sub" << "link";
    QTest::newRow("reached through a link, into its subfolder") << "to-top" << "top/sub" << "link";
    QTest::newRow("into a second mount of its subfolder") << "top" << "mounted" << "bind";
}

// The refusal comes before anything is written and says why.
void tst_local_files_export::folder_into_itself_is_refused()
{
    QFETCH(QString, exported);
    QFETCH(QString, into);
    QFETCH(QString, how);
    if (how == "link") {
        QVERIFY(symlink("top/sub", QFile::encodeName(source_->filePath("to-sub")).constData()) == 0);
        QVERIFY(symlink("top", QFile::encodeName(source_->filePath("to-top")).constData()) == 0);
    }
    std::unique_ptr<scoped_bind> bind;
    if (how == "bind") {
        QVERIFY(QDir(source_->path()).mkdir("mounted"));
        bind = std::make_unique<scoped_bind>(top_ + "/sub", source_->filePath("mounted"));
        if (!bind->mounted())
            QSKIP("needs root to mount a folder a second time");
    }
    const QStringList before = tree_below(top_);
    const QString folder = source_->filePath(exported);
    const QString target = source_->filePath(into);

    QCOMPARE(export_path(folder, target),
             QStringList{"Quarvel: The folder " + folder + " cannot be exported into " + target
                         + ": that is the folder itself or one of its own subfolders, so the "
                           "export would never end. Nothing was written."});
    QCOMPARE(tree_below(top_), before);
}

// Another process swaps a folder that the export has just begun to fill for a link to a folder
// outside: the export writes on into the folder it made (now under another name), never through
// the link, and its summary counts what landed.
void tst_local_files_export::folder_swapped_for_a_link_leads_nowhere_else()
{
    QVERIFY(QDir().mkpath(top_ + "/many"));
    constexpr int files = 300;
    for (int i = 0; i < files; ++i)
        write_file(top_ + QStringLiteral("/many/f%1.bin").arg(i), numbered(16 << 10));
    QTemporaryDir destination, outside;
    QVERIFY(destination.isValid() && outside.isValid());
    const QString made = destination.filePath("top/many");
    std::atomic<bool> swapped{false};
    std::thread swapper([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Once something is in it, the export holds the folder open: the swap cannot meet the
        // moment between making the folder and opening it, where the export refuses a link.
        while (QDir(made).isEmpty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        swapped = rename(QFile::encodeName(made).constData(),
                         QFile::encodeName(made + ".moved").constData()) == 0
            && symlink(QFile::encodeName(outside.path()).constData(),
                       QFile::encodeName(made).constData()) == 0;
    });
    const QStringList seen = export_path(top_, destination.path(), {""});
    swapper.join();
    QVERIFY(swapped);

    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    const int landed = QDir(made + ".moved").entryList(QDir::Files).size();
    QCOMPARE(landed, files);
    QCOMPARE(seen, QStringList{QStringLiteral("Quarvel: Exported %1 files and 3 folders (6.7 MiB) "
                                              "to %2.")
                                   .arg(files + 3)
                                   .arg(destination.path())});
}

// A second mount of the destination inside the folder being exported is not followed (it would
// export the export into itself until the path is too long), and the summary names it.
void tst_local_files_export::second_mount_of_the_destination_is_not_followed()
{
    QTemporaryDir destination;
    QVERIFY(destination.isValid());
    QVERIFY(QDir().mkpath(top_ + "/sub/mounted"));
    scoped_bind bind(destination.path(), top_ + "/sub/mounted");
    if (!bind.mounted())
        QSKIP("needs root to mount a folder a second time");
    const QStringList seen = export_path(top_, destination.path(), {""});
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].contains("\ntop/sub/mounted: not followed, because it is the destination "
                              "folder, one that holds it, or a folder this export wrote"),
             qPrintable(seen[0]));
    QCOMPARE(tree_below(destination.path()),
             (QStringList{"top/", "top/a.txt", "top/big.bin", "top/sub/", "top/sub/b.txt"}));
}

// A partial file that an interrupted export left in a folder is removed by the next export into
// it, also where that export writes only folders there.
void tst_local_files_export::leftover_goes_where_only_folders_are_written()
{
    QTemporaryDir destination;
    QVERIFY(destination.isValid());
    const QString folders_only = source_->filePath("only");
    QVERIFY(QDir().mkpath(folders_only + "/inner"));
    QVERIFY(QDir().mkpath(destination.filePath("only")));
    const QString leftover = destination.filePath("only/.quarvel-Left01.part");
    write_file(leftover, QByteArray(4096, 'x'));
    if (setxattr(QFile::encodeName(leftover).constData(), "user.quarvel.partial", "export", 7, 0)
        != 0)
        QSKIP("the file system keeps no extended attributes");
    const QStringList seen = export_path(folders_only, destination.path(), {""});
    QCOMPARE(seen, QStringList{"Quarvel: Exported 0 files and 2 folders (0 bytes) to "
                               + destination.path() + "."});
    QCOMPARE(tree_below(destination.path()), (QStringList{"only/", "only/inner/"}));
}

QTEST_MAIN(tst_local_files_export)
#include "tst_local_files_export.moc"
