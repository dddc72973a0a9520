// Exporting real local folders: a folder that holds a link back to one of its own ancestors is
// exported once, to an end; the log says what was left out and a warning names the folder.
#include "../../engine/common/plugin_folder.h"
#include "../../recording_sink.h"
#include "../common/explorer_helpers.h"
#include "../common/modal_answerer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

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

} // namespace

class tst_local_files_export : public QObject {
    Q_OBJECT

private slots:
    void folder_with_a_link_to_its_ancestor_is_exported_once();
};

void tst_local_files_export::folder_with_a_link_to_its_ancestor_is_exported_once()
{
    plugin_folder plugins;
    // QFile::copy creates no folders, so the plug-in's folder has to exist first.
    QVERIFY(QDir().mkpath(plugin_folder::path()));
    QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")));
    QTemporaryDir source, destination;
    QVERIFY(source.isValid() && destination.isValid());
    const QString top = source.filePath("top");
    QVERIFY(QDir().mkpath(top + "/sub"));
    write_file(top + "/a.txt", "a");
    write_file(top + "/sub/b.txt", "b");
    // A relative target is resolved from the folder that holds the link, so ".." in top/sub leads
    // to top.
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
    // Set up before the launch, so that it is ready when the warning opens during the export.
    modal_answerer answerer;
    answerer.press_in_message_box();
    // Captures by copy, so the operation keeps its own list of rows and target path.
    explorer->launch([=](cancel_token& cancel) { explorer->export_items(rows, target, cancel); });
    QVERIFY(operation_ended(*explorer));
    // Keeps processing events until the box has been answered; seen is compared only after that.
    QTRY_VERIFY(answerer.finished());
    QCOMPARE(answerer.seen,
             QStringList{"Quarvel: The folder " + target + "/top/sub/loop could not be read and was "
                         "written empty. The log says why."});

    // The loop arrives as an empty folder. Had the link been followed, entries such as
    // top/sub/loop/a.txt would be listed below it.
    QCOMPARE(tree_below(target),
             (QStringList{"top/", "top/a.txt", "top/sub/", "top/sub/b.txt", "top/sub/loop/"}));
    QVERIFY2(sink.text().contains("not listing " + top + "/sub/loop: it leads back to " + top),
             qPrintable(sink.text()));
    // The loop must be reported as an ordinary message, not by way of an exception that reached
    // the log.
    QVERIFY2(!sink.text().contains("Exception"), qPrintable(sink.text()));
}

QTEST_MAIN(tst_local_files_export)
#include "tst_local_files_export.moc"
