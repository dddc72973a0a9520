// Multi-volume archives in a real explorer beside the local files plug-in: RAR4 and RAR5 sets
// (from libarchive's own tests, data/multivolume-rar), split 7z and split zip made by 7zz and zip
// at test time, entered at their first volume (a split zip also at its last), in a folder and
// inside an archive, listed and exported equal to what the tools extract from the joined
// volumes. A volume kept elsewhere is asked for by name; without it the explorer says which is
// missing and never writes a file that continues in it as if it were whole.
#include "../disk/common/disk_explorer_fixture.h"

#include "qv/widget/dialogs/browse_dlg.h"

#include <QPushButton>
#include <QtTest>

namespace {

const QString rar4 = QStringLiteral("test_read_format_rar_multivolume.part");
const QString rar5 = QStringLiteral("test_read_format_rar5_multiarchive.part");

// Copies the RAR sets of the test data into folder: "$0" of the scripts below.
const QString copy_rar_sets = QStringLiteral("cp \"%1\"/*.rar \"$0\"; ").arg(QV_ARCHIVE_DATA "/multivolume-rar");

// Presses the default button of every message box and summary that shows up, keeping its text.
class box_closer : public QObject {
public:
    box_closer()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* each : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(each);
                if (!box || !box->isVisible())
                    continue;
                texts << box->text();
                if (QAbstractButton* button = box->defaultButton())
                    button->click();
                else
                    box->close();
            }
        });
        timer_.start(5);
    }
    QStringList texts;

private:
    QTimer timer_;
};

} // namespace

class tst_archive_volumes : public disk_explorer_fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sets_are_read_as_one_archive_data();
    void sets_are_read_as_one_archive();
    void a_volume_kept_elsewhere_is_asked_for_data();
    void a_volume_kept_elsewhere_is_asked_for();

private:
    // Runs script in a new folder of the work folder ("$0"; "$1" is the source tree); the folder.
    QString make(const QString& name, const QString& script);
    // The row of path below the local folder: its parts after the archive are rows inside it.
    lvi* entered_row(const QString& folder, const QString& path);
    // What reference writes into a new folder (run there; "$0" is the set's folder).
    QMap<QString, QString> extracted(const QString& folder, const QString& reference);
};

void tst_archive_volumes::initTestCase()
{
    start({LOCALFS_PLUGIN, ARCHIVE_PLUGIN});
}

void tst_archive_volumes::init()
{
    open_explorer();
}

void tst_archive_volumes::cleanup()
{
    close_explorer();
}

QString tst_archive_volumes::make(const QString& name, const QString& script)
{
    const QString folder = work_.filePath(name);
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder) || !disk_kit::run("sh", {"-c", "set -e; " + script, folder, tree_}))
        return QString();
    return folder;
}

lvi* tst_archive_volumes::entered_row(const QString& folder, const QString& path)
{
    const QStringList parts = path.split('/');
    lvi* row = enter(folder + '/' + parts.first());
    for (const QString& part : parts.mid(1)) {
        row = row ? child_named(row, part) : nullptr;
        if (row && part != parts.last())
            row->setOpen(true);
    }
    return parts.size() > 1 ? enter(row) : row;
}

QMap<QString, QString> tst_archive_volumes::extracted(const QString& folder, const QString& reference)
{
    const QString into = work_.filePath("reference");
    QDir(into).removeRecursively();
    if (!QDir().mkpath(into) || !disk_kit::run("sh", {"-c", "set -e; " + reference, folder}, into))
        return {};
    return disk_kit::files_of(into);
}

void tst_archive_volumes::sets_are_read_as_one_archive_data()
{
    QTest::addColumn<QString>("script");     // makes the set in "$0" from the tree "$1"
    QTest::addColumn<QString>("opened");     // what is entered, below "$0"
    QTest::addColumn<QString>("reference");  // extracts the rows compared, from "$0"
    QTest::addColumn<QStringList>("rows");   // the rows exported; all when empty

    const QString tar_of_rar4 = "cat \"$0\"/" + rar4 + "000*.rar | bsdtar -xf - ";
    const QString tar_of_rar5 = "cat \"$0\"/" + rar5 + "0*.rar | bsdtar -xf -";
    // The set's first file fails libarchive's CRC check at its end: it is listed, not compared.
    const QStringList rar4_rows = {"LibarchiveAddingTest.html", "testdir"};
    QTest::newRow("RAR5 .part01.rar") << copy_rar_sets << rar5 + "01.rar" << tar_of_rar5 << QStringList();
    QTest::newRow("RAR4 .part0001.rar")
        << copy_rar_sets << rar4 + "0001.rar" << tar_of_rar4 + rar4_rows.join(' ') << rar4_rows;
    QTest::newRow("RAR4 .rar, .r00, ...")
        << copy_rar_sets + "cd \"$0\"; mv " + rar4 + "0001.rar old.rar; for n in 2 3 4; do mv " + rar4
               + "000$n.rar old.r0$((n - 2)); done"
        << "old.rar" << "cat \"$0\"/old.rar \"$0\"/old.r0* | bsdtar -xf - " + rar4_rows.join(' ')
        << rar4_rows;
    QTest::newRow("split 7z") << "cd \"$1\"; 7zz a -bd -bso0 -mx=0 -v100k \"$0/set.7z\" .; test -f \"$0/set.7z.003\""
                              << "set.7z.001" << "7zz x -bd -bso0 \"$0/set.7z.001\"" << QStringList();
    const QString split_zip = "cd \"$1\"; zip -q -0 -r -s 64k \"$0/set.zip\" .; test -f \"$0/set.z03\"";
    // Info-ZIP's own join ("zip -s 0") writes what its unzip refuses: 7-Zip reads the set.
    const QString unzip_joined = "7zz x -bd -bso0 \"$0/set.zip\"";
    QTest::newRow("split zip at .z01") << split_zip << "set.z01" << unzip_joined << QStringList();
    QTest::newRow("split zip at .zip") << split_zip << "set.zip" << unzip_joined << QStringList();
    QTest::newRow("RAR5 inside a zip")
        << copy_rar_sets + "cd \"$0\"; zip -q -m in.zip " + rar5 + "0*.rar"
        << "in.zip/" + rar5 + "01.rar" << "unzip -q \"$0/in.zip\"; cat *.rar | bsdtar -xf -; rm *.rar"
        << QStringList();
    QTest::newRow("split 7z inside a tar folder")
        << "mkdir \"$0/set\"; cd \"$1\"; 7zz a -bd -bso0 -mx=0 -v100k \"$0/set/s.7z\" .; cd \"$0\"; "
           "tar -cf in.tar set; rm -r set"
        << "in.tar/set/s.7z.001" << "tar -xf \"$0/in.tar\"; 7zz x -bd -bso0 set/s.7z.001; rm -r set"
        << QStringList();
}

// Nothing is asked: every volume lies beside the first.
void tst_archive_volumes::sets_are_read_as_one_archive()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QString, reference);
    QFETCH(QStringList, rows);
    const QString folder = make("set", script);
    QVERIFY(!folder.isEmpty());
    const QMap<QString, QString> expected = extracted(folder, reference);
    QVERIFY(!expected.isEmpty());

    const modal_answerer no_questions;
    lvi* entered = entered_row(folder, opened);
    QVERIFY2(entered && entered->childCount() > 0, "the set was not opened");
    QList<lvi*> exported;
    for (lvi* row : children_of(entered)) {
        if (rows.isEmpty() || rows.contains(row->text(0)))
            exported << row;
    }
    QCOMPARE(exported.size(), rows.isEmpty() ? entered->childCount() : rows.size());
    const QString written = export_rows(exported, "exported");
    QVERIFY(!written.isEmpty());
    QCOMPARE(disk_kit::files_of(written), expected);
}

void tst_archive_volumes::a_volume_kept_elsewhere_is_asked_for_data()
{
    QTest::addColumn<QString>("script");     // makes the set in "$0" from the tree "$1"
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("reference");  // extracts the whole set, from "$0"
    QTest::addColumn<QString>("elsewhere");  // the volume moved out of the set's folder (the last
                                             // of those a pattern matches)
    QTest::addColumn<QString>("gone");       // a pattern of volumes removed altogether
    QTest::addColumn<bool>("pick");          // picked in the browse dialog, else cancelled
    // Cancelled: whether what the volumes before it hold is listed. Without its last volume a 7z
    // has no header, and a split zip's last volume alone has no member that begins in it.
    QTest::addColumn<bool>("listed");
    const QString tar_of_rar5 = "cat \"$0\"/" + rar5 + "0*.rar | bsdtar -xf -";
    QTest::newRow("RAR5, picked") << copy_rar_sets << rar5 + "01.rar" << tar_of_rar5 << rar5 + "03.rar"
                                  << QString() << true << true;
    QTest::newRow("RAR5, cancelled") << copy_rar_sets << rar5 + "01.rar" << tar_of_rar5
                                     << rar5 + "03.rar" << QString() << false << true;
    QTest::newRow("RAR5 first volume alone, cancelled")
        << copy_rar_sets << rar5 + "01.rar" << tar_of_rar5 << rar5 + "02.rar" << rar5 + "0[3-8].rar"
        << false << true;
    const QString split_7z = "cd \"$1\"; 7zz a -bd -bso0 -mx=0 -v100k \"$0/set.7z\" .";
    const QString x_7z = "7zz x -bd -bso0 \"$0/set.7z.001\"";
    QTest::newRow("split 7z, last picked") << split_7z << "set.7z.001" << x_7z << "set.7z.0*"
                                           << QString() << true << true;
    QTest::newRow("split 7z, cancelled") << split_7z << "set.7z.001" << x_7z << "set.7z.002"
                                         << QString() << false << false;
    const QString split_zip = "cd \"$1\"; zip -q -0 -r -s 64k \"$0/set.zip\" .";
    const QString x_zip = "7zz x -bd -bso0 \"$0/set.zip\"";
    QTest::newRow("split zip at .zip, picked") << split_zip << "set.zip" << x_zip << "set.z02"
                                               << QString() << true << true;
    QTest::newRow("split zip at .z01, last picked") << split_zip << "set.z01" << x_zip << "set.zip"
                                                    << QString() << true << true;
    QTest::newRow("split zip at .zip, cancelled") << split_zip << "set.zip" << x_zip << "set.z02"
                                                  << QString() << false << false;
}

// The browse dialog asks for the volume by its name. Picked, the set is read whole; cancelled,
// a warning names the missing volume and the export writes no file that is not whole.
void tst_archive_volumes::a_volume_kept_elsewhere_is_asked_for()
{
    QFETCH(QString, script);
    QFETCH(QString, opened);
    QFETCH(QString, reference);
    QFETCH(QString, elsewhere);
    QFETCH(QString, gone);
    QFETCH(bool, pick);
    QFETCH(bool, listed);
    const QString folder = make("set", script + "\nmkdir \"$0/elsewhere\"");
    QVERIFY(!folder.isEmpty());
    const QMap<QString, QString> expected = extracted(folder, reference);
    QVERIFY(!expected.isEmpty());
    if (elsewhere.contains('*')) {
        const QStringList matching = QDir(folder).entryList({elsewhere}, QDir::Files, QDir::Name);
        QVERIFY(matching.size() > 2);
        elsewhere = matching.last();
    }
    QVERIFY(QFile::rename(folder + '/' + elsewhere, folder + "/elsewhere/" + elsewhere));
    if (!gone.isEmpty())
        QVERIFY(disk_kit::run("sh", {"-c", "rm \"$0\"/" + gone, folder}));

    QString caption;
    QStringList warned;
    lvi* entered = nullptr;
    {
        modal_answerer answerer;
        answerer.then([&] {
            auto* dialog = qobject_cast<browse_dlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            caption = dialog->windowTitle();
            lvi* picked = pick ? local_row(dialog->findChild<QTreeWidget*>(), folder + "/elsewhere/" + elsewhere)
                               : nullptr;
            if (picked)
                picked->setSelected(true);
            dialog->findChild<QPushButton*>(picked ? "ok_button" : "cancel_button")->click();
            return true;
        });
        if (!pick)
            answerer.press_in_message_box();
        if (!pick && !listed)
            answerer.press_in_message_box();
        entered = enter(folder + '/' + opened);
        QVERIFY(entered);
        // The questions come while the archive opens, before the operation ends.
        QVERIFY(answerer.finished());
        warned = answerer.seen;
    }
    QCOMPARE(caption, "Browse (" + elsewhere + ")");
    QCOMPARE(entered->childCount() > 0, pick || listed);
    if (pick) {
        const QString written = export_rows(children_of(entered), "exported");
        QVERIFY(!written.isEmpty());
        QCOMPARE(disk_kit::files_of(written), expected);
        return;
    }
    QVERIFY2(warned.value(0).contains(elsewhere + " of the multi-volume archive"), qPrintable(warned.join('\n')));
    if (!listed)
        return;

    const QString written = work_.filePath("exported");
    QDir(written).removeRecursively();
    QVERIFY(QDir().mkpath(written));
    box_closer boxes;
    const QList<lvi*> rows = children_of(entered);
    explorer_->launch([&](cancel_token& cancel) { explorer_->export_items(rows, written, cancel); });
    QVERIFY(operation_ended(*explorer_));
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.texts.isEmpty(), timeout_ms);
    const QMap<QString, QString> files = disk_kit::files_of(written);
    QVERIFY(files.size() < expected.size());
    for (auto file = files.begin(); file != files.end(); ++file)
        QCOMPARE(file.value(), expected.value(file.key()));
}

QTEST_MAIN(tst_archive_volumes)
#include "tst_archive_volumes.moc"
