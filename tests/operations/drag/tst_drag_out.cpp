// Rows dragged out of the tree by the real pointer (xdotool on a virtual X server) onto a second
// window of the test that takes file drops as a file manager does: it receives the files as a
// uri-list, and at the moment of the drop they are there with the items' bytes and times.
#include "../../engine/common/plugin_folder.h"
#include "../../recording_sink.h"
#include "../common/explorer_helpers.h"

#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <utime.h>

#include <memory>

namespace {

void write_file(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

// Each file below folder as "<relative path> <bytes> <modification time, UTC>", sorted.
QStringList files_below(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile file(it.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "(unread)";
        found << QDir(folder).relativeFilePath(it.filePath()) + ' ' + bytes + ' '
                     + it.fileInfo().lastModified().toUTC().toString(Qt::ISODate);
    }
    found.sort();
    return found;
}

} // namespace

// Takes file drops and notes, at the drop, the urls and what the files hold.
class drop_target : public QWidget {
public:
    QList<QUrl> urls;
    QStringList files; // of every dropped url, as files_below shows them, relative to its folder
    QStringList formats;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        formats = event->mimeData()->formats();
        urls = event->mimeData()->urls();
        for (const QUrl& url : urls) {
            const QFileInfo dropped(url.toLocalFile());
            QStringList below = dropped.isDir() ? files_below(dropped.filePath())
                                                : QStringList{files_below(dropped.path())};
            if (dropped.isDir())
                below.replaceInStrings(QRegularExpression("^"), dropped.fileName() + '/');
            else
                below = below.filter(QRegularExpression("^" + QRegularExpression::escape(
                                                            dropped.fileName()) + ' '));
            files << below;
        }
        files.sort();
        event->acceptProposedAction();
    }
};

class tst_drag_out : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rows_dragged_to_another_window_arrive_as_files();

private:
    std::unique_ptr<plugin_folder> plugins_;
};

void tst_drag_out::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is not installed");
    plugins_ = std::make_unique<plugin_folder>();
    QVERIFY(QDir().mkpath(plugin_folder::path()));
    QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")));
}

// A file and a folder, selected, pressed on and dragged: the target gets both, exported into a
// folder that only the user can read, with their bytes and times, before it copies them.
void tst_drag_out::rows_dragged_to_another_window_arrive_as_files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath("in");
    write_file(in + "/a.txt", "alpha", utc("2010-05-17T10:20:30Z"));
    write_file(in + "/docs/inner.txt", "inside", utc("2012-06-01T00:00:00Z"));
    const utimbuf folder_time{utc("2009-12-31T23:59:59Z").toSecsSinceEpoch(),
                              utc("2009-12-31T23:59:59Z").toSecsSinceEpoch()};
    QCOMPARE(utime(QFile::encodeName(in + "/docs").constData(), &folder_time), 0);

    recording_sink sink;
    QWidget window;
    window.setGeometry(20, 20, 600, 400);
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, true, &sink));
    QVERIFY(explorer);
    window.show();
    drop_target target;
    target.setGeometry(700, 20, 400, 400);
    target.setAcceptDrops(true);
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    QVERIFY(explorer->jump_to_path(QFile::encodeName(in).constData(), true));
    QTreeWidget& view = *explorer->view();
    lvi* file = child_named(view.invisibleRootItem(), "a.txt");
    lvi* folder = child_named(view.invisibleRootItem(), "docs");
    QVERIFY(file && folder);
    file->setSelected(true);
    folder->setSelected(true);
    const QPoint from = view.viewport()->mapToGlobal(view.visualItemRect(file).center());
    const QPoint to = target.mapToGlobal(target.rect().center());

    // The hand presses on the row and moves past the drag distance; the drag's export runs
    // while the button is held. Once the drag is under way (its QDrag exists, seen from a timer,
    // which runs inside the drag's own loop), the hand moves over the target and lets go.
    const auto at = [](const QPoint& point, int dx, int dy) {
        return QStringList{"mousemove", QString::number(point.x() + dx),
                           QString::number(point.y() + dy), "sleep", "0.2"};
    };
    QProcess press;
    press.start("xdotool", at(from, 0, 0) + QStringList{"mousedown", "1", "sleep", "0.2"}
                               + at(from, 30, 5) + at(from, 60, 10));
    QProcess release;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (release.program().isEmpty() && view.findChild<QDrag*>())
            release.start("xdotool", at(to, 0, 0) + at(to, 10, 10) + QStringList{"mouseup", "1"});
    });
    watch.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(!target.urls.isEmpty(), 20000);
    watch.stop();
    QTRY_VERIFY_WITH_TIMEOUT(press.state() == QProcess::NotRunning
                                 && release.state() == QProcess::NotRunning, 10000);
    QCOMPARE(press.exitCode(), 0);
    QCOMPARE(release.exitCode(), 0);

    QVERIFY(target.formats.contains("text/uri-list"));
    QCOMPARE(target.urls.size(), 2);
    QStringList names;
    for (const QUrl& url : target.urls) {
        QVERIFY(url.isLocalFile());
        names << QFileInfo(url.toLocalFile()).fileName();
    }
    names.sort();
    QCOMPARE(names, (QStringList{"a.txt", "docs"}));
    QCOMPARE(target.files, (QStringList{"a.txt alpha 2010-05-17T10:20:30Z",
                                        "docs/inner.txt inside 2012-06-01T00:00:00Z"}));
    const QString staged = QFileInfo(target.urls.first().toLocalFile()).path();
    QCOMPARE(QFileInfo(staged + "/docs").lastModified().toUTC(), utc("2009-12-31T23:59:59Z"));
    const QFileInfo staging_root(QFileInfo(staged).path());
    QCOMPARE(staging_root.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                           | QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());
    // No summary of a staging folder: the user sees the files where they dropped them.
    QVERIFY(!explorer->progress_dialog()->isVisible());
    for (QWidget* each : QApplication::topLevelWidgets())
        QVERIFY(each->objectName() != QLatin1String("export_summary") || !each->isVisible());
    QVERIFY2(!sink.text().contains("Exception"), qPrintable(sink.text()));
}

QTEST_MAIN(tst_drag_out)
#include "tst_drag_out.moc"
