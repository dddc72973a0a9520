// Exporting rows into a local folder through a real explorer, launched as the context menu
// launches it: what lands on disk (contents and times), the overwrite question, cancel, and the
// failures with their warning box and log line.
#include "../../engine/common/engine_test.h"
#include "qv/widget/create_widget.h"
#include "../../engine/common/plugin_folder.h"
#include "../../fixtures/generated_content.h"
#include "../../recording_sink.h"
#include "../common/modal_answerer.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/rows/timestamps.h"
#include "qv/widget/widget_impl.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace {

constexpr int timeout_ms = 60000;
constexpr unsigned long long MiB = 1 << 20;

// Exportable rows with plain names (flags 5). big.bin reads slowly (three pieces of 16, 16 and
// 8 MiB); broken.bin fails in its second piece.
const char* const disk_description = R"(
item disk
  folder
  flags 4
  item a.txt
    flags 5
    modified 2010-05-17T10:20:30Z
    block a.txt alpha
  item two.bin
    flags 5
    modified 2011-01-02T03:04:05.50+01:00
    block two.bin "first block"
    block two.meta second
  item docs
    folder
    flags 5
    modified 2009-12-31T23:59:59Z
    item inner.txt
      modified 2012-06-01T00:00:00Z
      block inner.txt inside
    item sub
      folder
      modified 2008-01-01T00:00:00Z
      item deep.txt
        block deep.txt deep
  item empty
    folder
    flags 5
    modified 2007-07-07T07:07:07Z
  item impossible.txt
    flags 5
    modified 2010-02-30T00:00:00Z
    block impossible.txt x
  item renamed
    flags 5
    modified 2006-01-01T00:00:00Z
    block other.txt other
  item big.bin
    flags 5
    generated_block big.bin 41943040 delay_ms 400
  item broken.bin
    flags 5
    generated_block broken.bin 41943040 fails_at 20000000
  item two_mib.bin
    flags 5
    generated_block two_mib.bin 2097152
  item after.txt
    flags 5
    block after.txt after
  item nosize.bin
    flags 5
    block nosize.bin x none
  item childless
    folder
    flags 5
    on children null
  item ..
    flags 5
    block x escaped
  item .
    flags 5
    folder
    item y.txt
      block y.txt escaped
  item ""
    flags 5
    folder
    item z.txt
      block z.txt escaped
  item a/b
    flags 5
    block a escaped
  item "a\\b"
    flags 5
    block a escaped
  item dotdot_block
    flags 5
    block .. escaped
  item /lead.txt
    flags 5
    block /lead.txt lead
)";

QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs).toUTC();
}

QByteArray content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void write_file(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified().toUTC();
}

// Everything below folder (links as entries, not followed), as relative paths, sorted.
QStringList tree_of(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// A read-only second mount of a folder over itself, for one test; needs root.
class scoped_read_only_bind {
public:
    explicit scoped_read_only_bind(const QString& path) : path_(QFile::encodeName(path))
    {
        mounted_ = geteuid() == 0 && mount(path_, path_, nullptr, MS_BIND, nullptr) == 0;
        if (mounted_ && mount(nullptr, path_, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            release();
    }
    ~scoped_read_only_bind() { release(); }
    bool mounted() const { return mounted_; }
    void release()
    {
        if (std::exchange(mounted_, false))
            umount(path_.constData());
    }

private:
    QByteArray path_;
    bool mounted_ = false;
};

// A small file system mounted for one test; needs root, and gone again with the object.
class scoped_tmpfs {
public:
    scoped_tmpfs(const QString& path, const char* options) : path_(path)
    {
        mounted_ = geteuid() == 0
                   && mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options) == 0;
    }
    ~scoped_tmpfs()
    {
        if (mounted_)
            umount(QFile::encodeName(path_).constData());
    }
    bool mounted() const { return mounted_; }

private:
    QString path_;
    bool mounted_ = false;
};

} // namespace

class tst_export : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void files_and_folders_with_their_times();
    void overwrite_question_data();
    void overwrite_question();
    void do_not_ask_again_holds_for_one_export();
    void question_unanswered_when_the_window_goes();
    void cancel_during_a_large_file_data();
    void cancel_during_a_large_file();
    void failures_data();
    void failures();
    void names_that_would_leave_the_folder_data();
    void names_that_would_leave_the_folder();
    void destination_not_writable();
    void hard_link_in_the_target_is_replaced();
    void target_folder_changes_while_writing_data();
    void target_folder_changes_while_writing();
    void full_disk_fails_before_the_first_write();

private:
    lvi* row(const QString& name);
    QList<lvi*> rows(const QStringList& names);
    void place(const QString& in_place);
    // Exports the rows into out_ as the context menu does and waits for the end.
    bool run_export(const QStringList& names, const QString& destination = QString());
    // The first paragraph of the summary box that the last export left up; empty for none.
    QString summary_headline() const;
    // The exception traces of the widget's operations written so far (the plug-in host's own
    // are left out).
    QStringList exception_traces() const;

    recording_sink sink_;
    std::unique_ptr<plugin_folder> plugins_;
    std::unique_ptr<QWidget> window_;
    widget_impl* explorer_ = nullptr;
    std::unique_ptr<QTemporaryDir> dir_;
    QString out_; // the chosen folder, inside dir_
};

void tst_export::init()
{
    plugins_ = std::make_unique<plugin_folder>();
    plugins_->add(QStringLiteral("disk.so"), QString::fromLatin1(disk_description));
    sink_.calls.clear();
    window_ = std::make_unique<QWidget>();
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), true, &sink_));
    QVERIFY(explorer_);
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    out_ = dir_->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(out_));
}

void tst_export::cleanup()
{
    window_.reset();
    plugins_.reset();
    dir_.reset();
}

lvi* tst_export::row(const QString& name)
{
    auto* disk = static_cast<lvi*>(explorer_->view()->topLevelItem(0));
    disk->setOpen(true);
    for (int i = 0; i < disk->childCount(); ++i) {
        if (disk->child(i)->text(0) == name)
            return static_cast<lvi*>(disk->child(i));
    }
    return nullptr;
}

QList<lvi*> tst_export::rows(const QStringList& names)
{
    QList<lvi*> found;
    for (const QString& name : names) {
        lvi* each = row(name);
        if (!each)
            qWarning("no row %s", qPrintable(name));
        found << each;
    }
    return found;
}

bool tst_export::run_export(const QStringList& names, const QString& destination)
{
    const QList<lvi*> selection = rows(names);
    if (selection.contains(nullptr))
        return false;
    const QString path = destination.isEmpty() ? out_ : destination;
    widget_impl* explorer = explorer_;
    explorer->launch([explorer, selection, path](cancel_token& cancel) {
        explorer->export_items(selection, path, cancel);
    });
    return QTest::qWaitFor([explorer] { return !explorer->progress_dialog()->isVisible(); },
                           timeout_ms);
}

QString tst_export::summary_headline() const
{
    const auto* box = explorer_->view()->findChild<QMessageBox*>(QStringLiteral("export_summary"));
    return box ? box->text().section(QStringLiteral("\n\n"), 0, 0) : QString();
}

QStringList tst_export::exception_traces() const
{
    return sink_.calls.filter(QStringLiteral("Exception in qv/widget/widget.cpp("));
}

// Each block becomes a file, each folder a folder; the item's time goes to the file named after
// it and to each folder (set after its contents). A time that names no real day is not applied.
void tst_export::files_and_folders_with_their_times()
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60);
    QVERIFY(run_export({"a.txt", "two.bin", "docs", "empty", "impossible.txt", "renamed"}));

    QCOMPARE(exception_traces(), QStringList());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(explorer_->progress_dialog()->windowTitle(), QString("Exporting..."));
    QCOMPARE(tree_of(out_), (QStringList{"a.txt", "docs", "docs/inner.txt", "docs/sub",
                                         "docs/sub/deep.txt", "empty", "impossible.txt",
                                         "other.txt", "two.bin", "two.meta"}));
    QCOMPARE(content(out_ + "/a.txt"), QByteArray("alpha"));
    QCOMPARE(content(out_ + "/two.bin"), QByteArray("first block"));
    QCOMPARE(content(out_ + "/two.meta"), QByteArray("second"));
    QCOMPARE(content(out_ + "/docs/inner.txt"), QByteArray("inside"));
    QCOMPARE(content(out_ + "/docs/sub/deep.txt"), QByteArray("deep"));

    QCOMPARE(modified(out_ + "/a.txt"), utc("2010-05-17T10:20:30Z"));
    QCOMPARE(modified(out_ + "/two.bin"), utc("2011-01-02T02:04:05.500Z"));
    QVERIFY(modified(out_ + "/two.meta") > start);
    QCOMPARE(modified(out_ + "/docs"), utc("2009-12-31T23:59:59Z"));
    QCOMPARE(modified(out_ + "/docs/inner.txt"), utc("2012-06-01T00:00:00Z"));
    QCOMPARE(modified(out_ + "/docs/sub"), utc("2008-01-01T00:00:00Z"));
    QVERIFY(modified(out_ + "/docs/sub/deep.txt") > start);
    QCOMPARE(modified(out_ + "/empty"), utc("2007-07-07T07:07:07Z"));
    QVERIFY(modified(out_ + "/impossible.txt") > start);
    QVERIFY(modified(out_ + "/other.txt") > start);
}

void tst_export::overwrite_question_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("a_txt");
    QTest::addColumn<bool>("item_time"); // a.txt has the item's time, not its old one
    QTest::addColumn<bool>("after_written");
    QTest::addColumn<QString>("headline"); // of the summary, %1 the chosen folder

    QTest::newRow("overwrite") << "&Overwrite" << QByteArray("alpha") << true << true
                               << "Exported 4 files and 2 folders (20 bytes) to %1.";
    QTest::newRow("skip") << "&Skip" << QByteArray("old") << false << true
                          << "Exported 3 files and 2 folders (15 bytes) to %1.";
    QTest::newRow("cancel") << "&Cancel" << QByteArray("old") << false << false
                            << "The export was cancelled. What it wrote before stays in %1: 2 "
                               "files and 2 folders (10 bytes).";
}

// Only an existing file is a question; an existing folder is used as it is. A kept file keeps
// its own time, and Cancel ends the export with what was written so far, and says so.
void tst_export::overwrite_question()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, a_txt);
    QFETCH(bool, item_time);
    QFETCH(bool, after_written);
    QFETCH(QString, headline);
    const QDateTime old_time = utc("2000-01-01T00:00:00Z");
    write_file(out_ + "/a.txt", "old", old_time);
    QVERIFY(QDir(out_).mkdir("docs"));

    modal_answerer answerer;
    answerer.press_in_message_box(button);
    QVERIFY(run_export({"docs", "a.txt", "after.txt"}));

    QVERIFY(answerer.finished());
    QCOMPARE(answerer.seen,
             QStringList{"Quarvel: Are you sure you want to overwrite this file?"});
    QCOMPARE(exception_traces(), QStringList());
    QCOMPARE(content(out_ + "/docs/inner.txt"), QByteArray("inside"));
    QCOMPARE(content(out_ + "/a.txt"), a_txt);
    QCOMPARE(modified(out_ + "/a.txt"), item_time ? utc("2010-05-17T10:20:30Z") : old_time);
    QCOMPARE(QFileInfo::exists(out_ + "/after.txt"), after_written);
    QTRY_VERIFY_WITH_TIMEOUT(!summary_headline().isEmpty(), timeout_ms);
    QCOMPARE(summary_headline(), headline.arg(out_));
}

// The ticked answer is given to every later conflict of the same export without a question; the
// next export asks again.
void tst_export::do_not_ask_again_holds_for_one_export()
{
    for (const char* name : {"a.txt", "after.txt"})
        write_file(out_ + "/" + name, "old", utc("2000-01-01T00:00:00Z"));

    modal_answerer answerer;
    QString asked_for;
    answerer.then([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return false;
        asked_for = box->informativeText();
        box->checkBox()->setChecked(true);
        for (QAbstractButton* each : box->buttons()) {
            if (each->text() == QLatin1String("&Skip"))
                each->click();
        }
        return true;
    });
    QVERIFY(run_export({"a.txt", "after.txt"}));
    QVERIFY(answerer.finished());
    // Both files, with their sizes and times, as the user weighs them.
    QCOMPARE(asked_for, out_ + "/a.txt\n\nThere now: 3 bytes, modified "
                            + display_text(utc("2000-01-01T00:00:00Z"))
                            + "\nReplaced by: 5 bytes, modified "
                            + display_text(utc("2010-05-17T10:20:30Z")));
    QCOMPARE(content(out_ + "/a.txt"), QByteArray("old"));
    QCOMPARE(content(out_ + "/after.txt"), QByteArray("old"));

    answerer.press_in_message_box(QStringLiteral("&Overwrite"));
    QVERIFY(run_export({"after.txt"}));
    QVERIFY(answerer.finished());
    QCOMPARE(answerer.seen,
             QStringList{"Quarvel: Are you sure you want to overwrite this file?"});
    QCOMPARE(content(out_ + "/after.txt"), QByteArray("after"));
}

// Nobody answers once the host deletes the window: the export ends as for Cancel, without
// taking the silence for "&Overwrite".
void tst_export::question_unanswered_when_the_window_goes()
{
    write_file(out_ + "/a.txt", "old", utc("2000-01-01T00:00:00Z"));
    const QList<lvi*> selection = rows({"a.txt", "after.txt"});
    modal_answerer answerer;
    answerer.then([this] {
        if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            return false;
        window_.reset();
        return true;
    });
    widget_impl* explorer = explorer_;
    explorer->launch([explorer, selection, out = out_](cancel_token& cancel) {
        explorer->export_items(selection, out, cancel);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!window_, timeout_ms);

    QCOMPARE(content(out_ + "/a.txt"), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(out_ + "/after.txt"));
    QCOMPARE(exception_traces(), QStringList());
}

void tst_export::cancel_during_a_large_file_data()
{
    QTest::addColumn<bool>("escape"); // Escape on the dialog, else its Cancel button
    QTest::addColumn<bool>("manifest"); // the digests run beside the writer
    QTest::newRow("cancel button") << false << false;
    QTest::newRow("escape") << true << false;
    QTest::newRow("cancel button, with the manifest") << false << true;
}

// The progress dialog shows the item and the bar of its bytes; Cancel (or Escape) stops within
// the piece being written, the file it belonged to does not appear, and the summary says that
// the export was cancelled and what it kept (with the manifest, a manifest of nothing).
void tst_export::cancel_during_a_large_file()
{
    QFETCH(bool, escape);
    QFETCH(bool, manifest);
    progr* dialog = explorer_->progress_dialog();
    const QList<lvi*> selection = rows({"big.bin", "after.txt"});
    widget_impl* explorer = explorer_;
    explorer->launch([explorer, selection, out = out_, manifest](cancel_token& cancel) {
        explorer->export_items(selection, out, cancel, widget_impl::export_word::summary,
                               std::nullopt, manifest);
    });
    auto* bar = dialog->findChild<QProgressBar*>();
    auto* label = dialog->findChild<QLabel*>();
    QVERIFY(bar && label);
    QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0 && bar->value() > 0, timeout_ms);
    QCOMPARE(label->text(), QString("Extracting big.bin..."));
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        dialog->findChild<QAbstractButton*>()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(!summary_headline().isEmpty(), timeout_ms);
    QCOMPARE(summary_headline(),
             "The export was cancelled. What it wrote before stays in " + out_ + ": 0 files (0 "
             "bytes).");

    QCOMPARE(exception_traces(), QStringList());
    QVERIFY(!QApplication::activeModalWidget());
    const QStringList written = tree_of(out_);
    const QRegularExpression manifest_name("^quarvel-manifest-[0-9T]+Z\\.(csv|sha256)$");
    QCOMPARE(written.filter(manifest_name).size(), manifest ? 2 : 0);
    QCOMPARE(written.size(), manifest ? 2 : 0);
    // The next operation starts from the form's own text and a busy bar.
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(label->text(), QString("Please wait..."));
}

void tst_export::failures_data()
{
    QTest::addColumn<QString>("in_place"); // what the chosen folder holds before (see place())
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("asked"); // the overwrite question comes, and gets "&Overwrite"
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("left"); // what the chosen folder holds afterwards
    QTest::addColumn<QString>("kept");     // a file (in the temporary folder) that keeps "kept"
    QTest::addColumn<QString>("told");     // what the warning says after its first line

    const QStringList a_then_after{"a.txt", "after.txt"};
    QTest::newRow("read fails in the second piece")
        << "" << QStringList{"a.txt", "broken.bin", "after.txt"} << false
        << "export_file_win32: reading from rwb failed" << QStringList{"a.txt", "after.txt"} << ""
        << "broken.bin: its data could not be read from the source.";
    QTest::newRow("read fails after overwrite")
        << "file broken.bin" << QStringList{"broken.bin", "after.txt"} << true
        << "export_file_win32: reading from rwb failed" << QStringList{"after.txt", "broken.bin"}
        << "out/broken.bin" << "broken.bin: its data could not be read from the source.";
    QTest::newRow("size all ones") << "" << QStringList{"nosize.bin", "after.txt"} << false
                                   << "bad rwb size" << QStringList{"after.txt"} << ""
        << "nosize.bin: its size is not known.";
    QTest::newRow("folder without a list of children")
        << "" << QStringList{"childless", "after.txt"} << false << "qv pointer is null"
        << QStringList{"after.txt"} << ""
        << "childless: its contents could not be listed.";
    QTest::newRow("target is a read-only file") << "read-only file a.txt" << a_then_after << false
                                                << "%1/a.txt, Win32 error: 5" << a_then_after
                                                << "out/a.txt"
        << "a.txt: access denied (a read-only file, a folder in its place, or no permission).";
    QTest::newRow("folder in the place of a file")
        << "folder a.txt" << a_then_after << false << "%1/a.txt, Win32 error: 5"
        << QStringList{"a.txt", "a.txt/inside", "after.txt"} << ""
        << "a.txt: access denied (a read-only file, a folder in its place, or no permission).";
    QTest::newRow("file in the place of a folder")
        << "file docs" << QStringList{"docs", "after.txt"} << false
        << "%1/docs, Win32 error: 80" << QStringList{"after.txt", "docs"} << "out/docs"
        << "docs: a file is in its place.";
    QTest::newRow("link in the place of a file")
        << "link a.txt" << a_then_after << false << "%1/a.txt, Win32 error: 1921"
        << a_then_after << "outside.txt"
        << "a.txt: a symbolic link is in its place, which is not followed.";
    QTest::newRow("dangling link in the place of a file")
        << "dangling link a.txt" << a_then_after << false << "%1/a.txt, Win32 error: 1921"
        << a_then_after << ""
        << "a.txt: a symbolic link is in its place, which is not followed.";
    QTest::newRow("link in the place of a folder")
        << "link docs" << QStringList{"docs", "after.txt"} << false
        << "%1/docs, Win32 error: 1921" << QStringList{"after.txt", "docs"} << ""
        << "docs: a symbolic link is in its place, which is not followed.";
}

// Puts what in_place names into the chosen folder; the links lead to outside.txt or elsewhere/
// beside it, which the export must not reach.
void tst_export::place(const QString& in_place)
{
    const QString outside = dir_->filePath("outside.txt");
    write_file(outside, "kept", utc("2000-01-01T00:00:00Z"));
    QVERIFY(QDir(dir_->path()).mkdir("elsewhere"));
    const QString name = in_place.section(' ', -1);
    const QString path = out_ + "/" + name;
    if (in_place.startsWith("read-only file")) {
        write_file(path, "kept", utc("2000-01-01T00:00:00Z"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    } else if (in_place.startsWith("file")) {
        write_file(path, "kept", utc("2000-01-01T00:00:00Z"));
    } else if (in_place.startsWith("folder")) {
        QVERIFY(QDir(out_).mkpath(name + "/inside"));
    } else if (in_place.startsWith("dangling link")) {
        QVERIFY(QFile::link(dir_->filePath("not-there"), path));
    } else if (in_place.startsWith("link")) {
        QVERIFY(QFile::link(name == "docs" ? dir_->filePath("elsewhere") : outside, path));
    }
}

// A question that names the file and says why, answered with Skip: the export goes on with the
// rest, and its summary names what it left out. One log line; the file that failed is gone, what
// was there stays, and nothing outside the chosen folder changes.
void tst_export::failures()
{
    QFETCH(QString, in_place);
    QFETCH(QStringList, names);
    QFETCH(bool, asked);
    QFETCH(QString, what);
    QFETCH(QStringList, left);
    QFETCH(QString, kept);
    QFETCH(QString, told);
    place(in_place);
    const QStringList outside_before = tree_of(dir_->path()).filter(QRegularExpression("^(?!out(/|$))"));
    modal_answerer answerer;
    if (asked)
        answerer.press_in_message_box(QStringLiteral("&Overwrite"));
    answerer.press_in_message_box(QStringLiteral("&Skip"));
    answerer.press_in_message_box();
    QVERIFY(run_export(names));

    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QCOMPARE(answerer.seen.size(), asked ? 3 : 2);
    QCOMPARE(answerer.seen[asked ? 1 : 0], "Quarvel: " + out_ + "/" + told);
    QVERIFY2(answerer.seen.last().endsWith("\n\nNot exported:\n" + told),
             qPrintable(answerer.seen.last()));
    const QStringList traces = exception_traces();
    QCOMPARE(traces.size(), 1);
    QVERIFY2(exception_line("qv/widget/widget.cpp", QString(what).replace("%1", out_) + "\n")
                 .match(traces[0])
                 .hasMatch(),
             qPrintable(traces[0]));
    QCOMPARE(tree_of(out_), left);
    QCOMPARE(tree_of(dir_->path()).filter(QRegularExpression("^(?!out(/|$))")), outside_before);
    QCOMPARE(content(dir_->filePath("outside.txt")), QByteArray("kept"));
    if (!kept.isEmpty())
        QCOMPARE(content(dir_->filePath(kept)), QByteArray("kept"));
}

void tst_export::names_that_would_leave_the_folder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("left_out");
    QTest::addColumn<QString>("refused"); // the warning's name, or the stripped one's
    QTest::addColumn<QStringList>("written");
    const QStringList only_a{"a.txt"};
    QTest::newRow("..") << ".." << true << ".." << only_a;
    QTest::newRow(".") << "." << true << "." << only_a;
    QTest::newRow("empty") << "" << true << "" << only_a;
    QTest::newRow("slash") << "a/b" << true << "a/b" << only_a;
    QTest::newRow("backslash") << "a\\b" << true << "a\\b" << only_a;
    QTest::newRow("block named ..") << "dotdot_block" << true << ".." << only_a;
    QTest::newRow("leading slash") << "/lead.txt" << false << "lead.txt"
                                   << QStringList{"a.txt", "lead.txt"};
}

// A refused name costs only its item, and nothing is written outside the chosen folder; the
// summary at the end names what was left out. A leading "/" is taken off, and named.
void tst_export::names_that_would_leave_the_folder()
{
    QFETCH(QString, name);
    QFETCH(bool, left_out);
    QFETCH(QString, refused);
    QFETCH(QStringList, written);
    modal_answerer answerer;
    answerer.press_in_message_box();
    QVERIFY(run_export({name, "a.txt"}));

    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(answerer.seen[0].startsWith("Quarvel: Exported "), qPrintable(answerer.seen[0]));
    QCOMPARE(answerer.seen[0].split("\n\n").mid(1),
             !left_out ? QStringList{"Names that began with \"/\" were written inside the folder "
                                     "without it: " + refused}
                       : QStringList{"Left out, because their names would lead outside the "
                                     "folder they belong in: " + refused});
    QCOMPARE(exception_traces(), QStringList());
    QCOMPARE(tree_of(dir_->path()), QStringList{"out"} + QStringList(written).replaceInStrings(
                                                             QRegularExpression("^"), "out/"));
    if (!left_out)
        QCOMPARE(content(out_ + "/lead.txt"), QByteArray("lead"));
}

// Root may write anywhere, so as root the folder is a file system mounted read-only.
void tst_export::destination_not_writable()
{
    std::unique_ptr<scoped_tmpfs> read_only;
    QString code = QStringLiteral("5");
    QString why = QStringLiteral("access denied (a read-only file, a folder in its place, or no "
                                 "permission)");
    if (geteuid() == 0) {
        read_only = std::make_unique<scoped_tmpfs>(out_, "ro");
        if (!read_only->mounted())
            QSKIP("cannot mount a read-only tmpfs");
        code = QStringLiteral("19");
        why = QStringLiteral("the device is read-only");
    } else {
        QVERIFY(QFile::setPermissions(out_, QFile::ReadOwner | QFile::ExeOwner));
    }
    modal_answerer answerer;
    answerer.press_in_message_box(QStringLiteral("Skip &All"));
    answerer.press_in_message_box();
    QVERIFY(run_export({"a.txt", "after.txt"}));

    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QCOMPARE(answerer.seen, (QStringList{"Quarvel: " + out_ + "/a.txt: " + why + ".",
                                         "Quarvel: Exported 0 files (0 bytes) to " + out_
                                             + ".\n\nNot exported:\na.txt: " + why
                                             + ".\nafter.txt: " + why + "."}));
    QCOMPARE(exception_traces().size(), 2);
    QVERIFY2(exception_line("qv/widget/widget.cpp", out_ + ", Win32 error: " + code + "\n")
                 .match(exception_traces()[0])
                 .hasMatch(),
             qPrintable(exception_traces()[0]));
    QCOMPARE(tree_of(out_), QStringList());
}

// The name gets a new file; the file outside the folder that the name was a hard link of keeps
// what it held.
void tst_export::hard_link_in_the_target_is_replaced()
{
    const QString outside = dir_->filePath("outside.txt");
    write_file(outside, "kept", utc("2000-01-01T00:00:00Z"));
    QCOMPARE(link(QFile::encodeName(outside).constData(), QFile::encodeName(out_ + "/a.txt").constData()),
             0);
    modal_answerer answerer;
    answerer.press_in_message_box(QStringLiteral("&Overwrite"));
    QVERIFY(run_export({"a.txt"}));
    QVERIFY(answerer.finished());
    QCOMPARE(content(out_ + "/a.txt"), QByteArray("alpha"));
    QCOMPARE(content(outside), QByteArray("kept"));
    QCOMPARE(modified(outside), utc("2000-01-01T00:00:00Z"));
}

void tst_export::target_folder_changes_while_writing_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("removed") << "removed";
    QTest::newRow("made read-only") << "read-only";
}

// While big.bin is being written the chosen folder goes: the export names big.bin, which could
// not take its name, and asks about after.txt, which could not be begun. A folder made read-only
// meanwhile stops a user's export the same way; root writes on into the folder it holds open (a
// read-only mount over it does not move the export elsewhere), and nothing ever lands anywhere
// but in that folder.
void tst_export::target_folder_changes_while_writing()
{
    QFETCH(QString, change);
    std::unique_ptr<scoped_read_only_bind> read_only;
    QString why = QStringLiteral("the folder is not there (any more)");
    if (change == "read-only")
        why = QStringLiteral("access denied (a read-only file, a folder in its place, or no "
                             "permission)");
    const bool root_goes_on = change == "read-only" && geteuid() == 0;
    modal_answerer answerer;
    if (!root_goes_on)
        answerer.press_in_message_box(QStringLiteral("&Skip"));
    answerer.press_in_message_box();
    const QList<lvi*> selection = rows({"big.bin", "after.txt"});
    widget_impl* explorer = explorer_;
    explorer->launch([explorer, selection, out = out_](cancel_token& cancel) {
        explorer->export_items(selection, out, cancel);
    });
    auto* bar = explorer_->progress_dialog()->findChild<QProgressBar*>();
    QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0 && bar->value() > 0, timeout_ms);
    if (change == "removed") {
        QVERIFY(QDir(out_).removeRecursively());
    } else if (root_goes_on) {
        read_only = std::make_unique<scoped_read_only_bind>(out_);
        QVERIFY(read_only->mounted());
    } else {
        QVERIFY(QFile::setPermissions(out_, QFile::ReadOwner | QFile::ExeOwner));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!explorer_->progress_dialog()->isVisible(), timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    if (read_only) {
        QCOMPARE(answerer.seen.first(), "Quarvel: Exported 2 files (40.0 MiB) to " + out_ + ".");
        read_only->release();
        QCOMPARE(tree_of(out_), (QStringList{"after.txt", "big.bin"}));
        return;
    }
    QCOMPARE(answerer.seen,
             (QStringList{"Quarvel: " + out_ + "/after.txt: " + why + ".",
                          "Quarvel: Exported 0 files (0 bytes) to " + out_
                              + ".\n\nNot exported:\nafter.txt: " + why + ".\nbig.bin: " + why
                              + "."}));
    if (change == "removed") {
        QVERIFY(!QFileInfo::exists(out_));
        return;
    }
    QVERIFY(QFile::setPermissions(out_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(tree_of(out_), QStringList());
}

// The file that does not fit fails at its reservation, before its first read; it is removed and
// the files before it stay.
void tst_export::full_disk_fails_before_the_first_write()
{
    scoped_tmpfs small(out_, "size=1m");
    if (!small.mounted())
        QSKIP("needs root to mount a 1 MiB tmpfs");
    modal_answerer answerer;
    answerer.press_in_message_box(QStringLiteral("&Skip"));
    answerer.press_in_message_box();
    QVERIFY(run_export({"a.txt", "two_mib.bin", "after.txt"}));

    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QCOMPARE(answerer.seen.first(),
             "Quarvel: " + out_ + "/two_mib.bin: the disk is full.");
    QVERIFY2(answerer.seen.last().endsWith("Not exported:\ntwo_mib.bin: the disk is full."),
             qPrintable(answerer.seen.last()));
    QCOMPARE(exception_traces().size(), 1);
    QVERIFY2(exception_line("qv/widget/widget.cpp", ", Win32 error: 112\n")
                 .match(exception_traces()[0])
                 .hasMatch(),
             qPrintable(exception_traces()[0]));
    QCOMPARE(tree_of(out_), (QStringList{"a.txt", "after.txt"}));
    QCOMPARE(content(out_ + "/a.txt"), QByteArray("alpha"));
    QCOMPARE(plugins_->probe(QStringLiteral("disk.so")).log().filter("two_mib.bin"),
             QStringList());
}

QTEST_MAIN(tst_export)
#include "tst_export.moc"
