// The export against faults on the real file system, through the real local files and archive
// plug-ins: names that would leave the folder beside harmless ones, a member damaged half way, a
// cancelled password, a file system that fills up, and the process killed in the middle of a
// large file and of a folder of many files. Whatever happens, no file under its final name is
// incomplete, and what is left over is named as the export's own.
#include "../../plugins/archive/archive_tools.h"
#include "../../support/write_file.h"
#include "../common/modal_answerer.h"
#include "../common/real_plugins_fixture.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <memory>

namespace {


QByteArray content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Bytes that deflate well yet differ from one offset to the next.
QByteArray numbered(qsizetype size, int seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i / 64 + seed) % 26);
    return bytes;
}

// The writer's partial files, ".quarvel-XXXXXX.part".
bool is_partial_file_name(const QString& name)
{
    static const QRegularExpression pattern("^\\.quarvel-[A-Za-z0-9]{6}\\.part$");
    return pattern.match(name).hasMatch();
}

// The entries below folder that are partial files, and the others, as relative paths.
QStringList entries_below(const QString& folder, bool partial)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (is_partial_file_name(it.fileName()) == partial)
            found << QDir(folder).relativeFilePath(it.filePath());
    }
    found.sort();
    return found;
}

// A small file system mounted for one test; needs root, and gone again with the object.
class scoped_tmpfs {
public:
    scoped_tmpfs(const QString& path, const char* options) : path_(QFile::encodeName(path))
    {
        mounted_ = geteuid() == 0 && mount("tmpfs", path_, "tmpfs", 0, options) == 0;
    }
    ~scoped_tmpfs()
    {
        if (mounted_)
            umount(path_.constData());
    }
    bool mounted() const { return mounted_; }

private:
    QByteArray path_;
    bool mounted_ = false;
};

// The child's part: exports the local path source into the folder target and ends.
int export_in_child(const QString& source, const QString& target)
{
    recording_sink sink;
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, &sink));
    if (!explorer || !explorer->jump_to_path(QFile::encodeName(source).constData(), false))
        return 2;
    const QList<QTreeWidgetItem*> selected = explorer->view()->selectedItems();
    if (selected.size() != 1)
        return 2;
    const QList<lvi*> rows{static_cast<lvi*>(selected.first())};
    explorer->launch([=](cancel_token& cancel) { explorer->export_items(rows, target, cancel); });
    return operation_ended(*explorer) ? 0 : 3;
}

const char* const child_option = "--export-into";

constexpr qint64 big_size = qint64(2) << 30;
constexpr qint64 tail_size = 4096;

QByteArray tail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(file.size() - tail_size))
        return "(missing)";
    return file.read(tail_size);
}

} // namespace

class tst_export_faults : public real_plugins_fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hostile_names_beside_harmless_ones();
    void member_damaged_half_way();
    void cancelled_password_is_a_cancel();
    void full_file_system_data();
    void full_file_system();
    void killed_in_the_middle_data();
    void killed_in_the_middle();

private:
    // Selects the row of path (entering it when enter) and returns the rows to export: the row,
    // or its children once entered.
    QList<lvi*> rows_of(const QString& path, bool enter);
    // Exports rows into target, answering with answerer; what the warning boxes said.
    void export_rows(const QList<lvi*>& rows, const QString& target);
};

void tst_export_faults::initTestCase()
{
    copy_plugins();
}

void tst_export_faults::init()
{
    start();
}

void tst_export_faults::cleanup()
{
    finish();
}

QList<lvi*> tst_export_faults::rows_of(const QString& path, bool enter)
{
    if (!explorer_->jump_to_path(QFile::encodeName(path).constData(), false))
        return {};
    auto* row = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
    if (!row || !enter)
        return row ? QList<lvi*>{row} : QList<lvi*>();
    widget_impl* explorer = explorer_;
    explorer->launch([explorer, row](cancel_token& cancel) { explorer->enter_item(row, cancel); });
    if (!operation_ended(*explorer_))
        return {};
    QList<lvi*> rows;
    for (int i = 0; i < row->childCount(); ++i)
        rows << static_cast<lvi*>(row->child(i));
    return rows;
}

void tst_export_faults::export_rows(const QList<lvi*>& rows, const QString& target)
{
    widget_impl* explorer = explorer_;
    explorer->launch([explorer, rows, target](cancel_token& cancel) {
        explorer->export_items(rows, target, cancel);
    });
    QVERIFY(operation_ended(*explorer_));
}

// Every harmless entry is written as bsdtar extracts it; "../x" and "a\b" are left out and named
// in one warning at the end; a leading "/" is taken off, and named; nothing lands outside the
// folder.
void tst_export_faults::hostile_names_beside_harmless_ones()
{
    const QString in = dir_->filePath("in");
    write_file(in + "/x", "escape\n");
    write_file(in + "/a\\b", "backslash\n");
    write_file(in + "/good.txt", "good\n");
    write_file(in + "/dir/ok.txt", "ok\n");
    QCOMPARE(run_in(in, "bsdtar -P -cf ../hostile.tar good.txt ../in/x 'a\\b' dir && "
                        "bsdtar -P -rf ../hostile.tar -s ',^x$,/abs.txt,' x"),
             QString());
    const QList<lvi*> rows = rows_of(dir_->filePath("hostile.tar"), true);
    QCOMPARE(rows.size(), 5);
    modal_answerer answerer;
    answerer.press_in_message_box();
    export_rows(rows, out_);

    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(answerer.seen[0].startsWith("Quarvel: Exported 3 files and 1 folder (15 bytes) to "
                                         + out_ + ".\n\nNames that began with \"/\" were "
                                         "written inside the folder without it: abs.txt\n\n"
                                         "Left out, because their names would "
                                         "lead outside the folder they belong in: "),
             qPrintable(answerer.seen[0]));
    QVERIFY2(answerer.seen[0].contains("..") && answerer.seen[0].contains("a\\b"),
             qPrintable(answerer.seen[0]));
    const QString reference = dir_->filePath("reference");
    QVERIFY(QDir().mkpath(reference));
    QCOMPARE(run_in(reference, "bsdtar -xf ../hostile.tar 2>/dev/null; rm -f 'a\\b'"), QString());
    QCOMPARE(listing(out_, false), listing(reference, false));
    QCOMPARE(listing(out_, false), (QStringList{"d dir", "f abs.txt 7", "f dir/ok.txt 3",
                                                "f good.txt 5"}));
    QCOMPARE(differing_files(out_, reference), QStringList());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"hostile.tar", "in", "out", "reference"}));
    QVERIFY(!QFileInfo::exists("/abs.txt"));
}

// The reading fails after the first piece of a 40 MiB member: the user reads which file and why,
// in our words ("damaged") and the plug-in's; the file that was there under its name (kept by
// "&Overwrite") stays, and no partial file does.
void tst_export_faults::member_damaged_half_way()
{
    const QString in = dir_->filePath("in");
    write_file(in + "/big.bin", numbered(40 << 20));
    write_file(in + "/first.txt", "first\n");
    // The damage is the same in every run (zeros): random bytes now and then inflate to data of
    // the wrong size instead of failing.
    QCOMPARE(run_in(in, "zip -q -X ../damaged.zip first.txt big.bin && cd .. && "
                        "size=$(stat -c %s damaged.zip) && head -c 4096 /dev/zero | "
                        "dd of=damaged.zip bs=1 conv=notrunc status=none seek=$((size * 3 / 5))"),
             QString());
    write_file(out_ + "/big.bin", "was there");
    const QList<lvi*> rows = rows_of(dir_->filePath("damaged.zip"), true);
    QCOMPARE(rows.size(), 2);
    modal_answerer answerer;
    answerer.press_in_message_box(QStringLiteral("&Overwrite"));
    answerer.press_in_message_box(QStringLiteral("&Skip"));
    answerer.press_in_message_box();
    export_rows(rows, out_);

    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    // The plug-in's own words say why, below ours.
    QCOMPARE(answerer.seen.value(1),
             "Quarvel: " + out_ + "/big.bin: The archive is damaged: big.bin is corrupt."
                 + "\n\nThe plug-ins said:\narchive: cannot read big.bin in damaged.zip: ZIP "
                   "decompression failed (-3)");
    QCOMPARE(content(out_ + "/big.bin"), QByteArray("was there"));
    QCOMPARE(entries_below(out_, true), QStringList());
}

// The prompt's Cancel stops the export as the progress dialog's would: no warning, no file.
void tst_export_faults::cancelled_password_is_a_cancel()
{
    const QString in = dir_->filePath("in");
    write_file(in + "/secret.txt", "the secret\n");
    QCOMPARE(run_in(in, "zip -q -P word ../locked.zip secret.txt"), QString());
    const QList<lvi*> rows = rows_of(dir_->filePath("locked.zip"), true);
    QCOMPARE(rows.size(), 1);
    modal_answerer answerer;
    answerer.then([] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (prompt)
            prompt->reject();
        return prompt != nullptr;
    });
    QStringList warnings;
    QTimer box_closer;
    connect(&box_closer, &QTimer::timeout, [&warnings] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warnings << box->text();
            box->accept();
        }
    });
    box_closer.start(5);
    export_rows(rows, out_);
    QVERIFY(answerer.finished());
    QVERIFY(posted_calls_ran());
    QCOMPARE(warnings, QStringList());
    QCOMPARE(entries_below(out_, false) + entries_below(out_, true), QStringList());
}

void tst_export_faults::full_file_system_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("skip_all");
    QTest::addColumn<QString>("why");
    // Reserved: the file that does not fit fails before its first write.
    QTest::newRow("reserved files") << 4 << (8 << 20) << "en" << "Skip &All" << "the disk is full";
    // Too small to be reserved: a write fails.
    QTest::newRow("small files") << 30 << (900 << 10) << "en" << "Skip &All"
                                 << "it could not be written: the disk is full";
    QTest::newRow("reserved files, German") << 4 << (8 << 20) << "de" << "&Alle überspringen"
                                            << "der Datenträger ist voll";
}

// A 20 MiB file system: the files written before stay whole, the one that did not fit is gone,
// and the message names it and the full disk.
void tst_export_faults::full_file_system()
{
    QFETCH(int, files);
    QFETCH(int, size);
    QFETCH(QString, language);
    QFETCH(QString, skip_all);
    QFETCH(QString, why);
    QTranslator german;
    if (language == "de") {
        QVERIFY(german.load(QCoreApplication::applicationDirPath()
                            + "/translations/qv_widget_de.qm"));
        QCoreApplication::installTranslator(&german);
    }
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    const QString source = dir_->filePath("source");
    for (int i = 0; i < files; ++i)
        write_file(source + QStringLiteral("/f%1.bin").arg(i), numbered(size, i));
    scoped_tmpfs small(out_, "size=20m");
    if (!small.mounted())
        QSKIP("needs root to mount a 20 MiB tmpfs");
    modal_answerer answerer;
    answerer.press_in_message_box(skip_all);
    answerer.press_in_message_box();
    export_rows(rows_of(source, false), out_);

    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    const QRegularExpression told("^" + QRegularExpression::escape("Quarvel: " + out_)
                                  + "/source/(f\\d+\\.bin): " + QRegularExpression::escape(why)
                                  + "\\.$");
    const QRegularExpressionMatch match = told.match(answerer.seen.value(0));
    QVERIFY2(match.hasMatch(), qPrintable(answerer.seen.value(0)));
    const QStringList written = entries_below(out_, false);
    QVERIFY(!written.isEmpty());
    QVERIFY(!written.contains("source/" + match.captured(1)));
    for (const QString& each : written)
        QVERIFY2(content(out_ + "/" + each) == content(dir_->filePath(each)), qPrintable(each));
    QCOMPARE(entries_below(out_, true), QStringList());
}

void tst_export_faults::killed_in_the_middle_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a 2 GiB file") << "big";
    QTest::newRow("a folder of 5,000 files") << "many";
}

// The export runs in a child that is killed (SIGKILL) while it writes: every file under a final
// name is whole, and what else is left is one partial file, which the next export into that
// folder removes.
void tst_export_faults::killed_in_the_middle()
{
    QFETCH(QString, what);
    const QString source = dir_->filePath(what == "big" ? "big.bin" : "many");
    if (what == "big") {
        // Sparse but for its last bytes, which a file cut short (or only reserved) lacks.
        QFile big(source);
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(big_size - tail_size));
        QVERIFY(big.seek(big_size - tail_size) && big.write(numbered(tail_size)) == tail_size);
    } else {
        for (int i = 0; i < 5000; ++i)
            write_file(source + QStringLiteral("/f%1.txt").arg(i), numbered(100 + i % 300, i));
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {child_option, source, out_});
    QVERIFY(child.waitForStarted());
    // Mid-write: the large file begun, or a good part of the folder written.
    const bool midway = QTest::qWaitFor(
        [&] {
            if (child.state() == QProcess::NotRunning)
                return true;
            const int begun = entries_below(out_, true).size() + entries_below(out_, false).size();
            return what == "big" ? begun > 0 : begun >= 1500;
        },
        timeout_ms);
    kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QVERIFY(midway);
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    for (const QString& each : entries_below(out_, false)) {
        const QString original = dir_->filePath(each);
        QCOMPARE(QFileInfo(out_ + "/" + each).size(), QFileInfo(original).size());
        QVERIFY2(what == "big" ? tail(out_ + "/" + each) == numbered(tail_size)
                               : content(out_ + "/" + each) == content(original),
                 qPrintable(each));
    }
    const QStringList partial = entries_below(out_, true);
    QVERIFY(partial.size() <= 1);
    if (what == "big")
        QCOMPARE(partial.size() + entries_below(out_, false).size(), 1);

    // The next export into the folder of the leftover removes it.
    const QString leftover_folder = what == "big" ? out_ : out_ + "/many";
    write_file(dir_->filePath("next.txt"), "next\n");
    export_rows(rows_of(dir_->filePath("next.txt"), false), leftover_folder);
    QCOMPARE(entries_below(out_, true), QStringList());
    QCOMPARE(content(leftover_folder + "/next.txt"), QByteArray("next\n"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], child_option) == 0)
        return export_in_child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    tst_export_faults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_export_faults.moc"
