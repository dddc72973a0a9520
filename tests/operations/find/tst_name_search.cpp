// The search behind the host's filter: the names below the place shown, walked in the background
// through the real local files, archive and disk image plug-ins on a zip and an ext4 image made
// here by zip(1) and mke2fs -d, compared with what bsdtar -tf and find(1) list of them; and over
// the fixture plug-in for a slow listing, a search replaced, cancelled, or stopped by other work.
#include "../../engine/common/fixture_probe.h"
#include "../../engine/common/plugin_folder.h"
#include "../../recording_sink.h"
#include "../../support/run_tool.h"
#include "../common/explorer_helpers.h"
#include "qv/widget/view/name_filter.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int slow_entries = 100;

// "slow" lists its entries some milliseconds apart, "a0" to "a49", then "b50" to "b99".
QString fixture_description()
{
    QString text = QStringLiteral(R"(
item disk
  folder
  flags 4
  item slow
    folder
    flags 4
    pattern /slow
    on entry sleep 20
)");
    for (int i = 0; i < slow_entries; ++i)
        text += QStringLiteral("    item %1%2\n      flags 4\n      pattern /%1%2\n")
                    .arg(i < slow_entries / 2 ? 'a' : 'b')
                    .arg(i);
    return text;
}

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// What a tool lists, one path a line, relative and without a folder's final "/".
QStringList listing(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("%1 failed").arg(program)};
    QStringList paths;
    for (QString line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QLatin1String("./")))
            line = line.mid(2);
        while (line.endsWith('/'))
            line.chop(1);
        if (!line.isEmpty() && line != QLatin1String("."))
            paths << line;
    }
    return paths;
}

// The listed paths whose last name the filter text matches.
QStringList matching(const QStringList& paths, const QString& text)
{
    const name_filter filter(text);
    QStringList found;
    for (const QString& path : paths) {
        if (filter.matches(path.section('/', -1)))
            found << path;
    }
    found.sort();
    return found;
}

// Every path of the search's batches so far.
QStringList paths_of(const QSignalSpy& batches)
{
    QStringList paths;
    for (const QList<QVariant>& batch : batches)
        paths << batch.at(0).toStringList();
    return paths;
}

} // namespace

class tst_name_search : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void finds_what_the_tools_list_data();
    void finds_what_the_tools_list();
    void each_match_leads_to_its_row();
    void a_new_search_replaces_the_one_before();
    void cancel_stops_the_walk_at_once();
    void other_work_stops_the_search_and_says_so();
    void the_explorer_going_ends_its_search();

private:
    lvi* slow_row();
    // Starts a search below the slow listing and waits for its first match.
    bool start_slow_search(QSignalSpy& batches);
    fixture_probe probe() const { return plugins_->probe(QStringLiteral("slow.so")); }
    // Entries of the fixture given since the slow search started.
    long walked() const { return probe().entries_given() - walk_start_; }

    QTemporaryDir work_;
    std::unique_ptr<plugin_folder> plugins_;
    recording_sink sink_;
    std::unique_ptr<QWidget> window_;
    QPointer<widget_impl> explorer_;
    long walk_start_ = 0;
};

void tst_name_search::initTestCase()
{
    QVERIFY(work_.isValid());
    plugins_ = std::make_unique<plugin_folder>();
    plugins_->add(QStringLiteral("slow.so"), fixture_description());
    QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")));
    QVERIFY(QFile::copy(QStringLiteral(QV_ARCHIVE_PLUGIN), plugin_folder::path_of("archive.so")));
    QVERIFY(QFile::copy(QStringLiteral(QV_DISK_PLUGIN), plugin_folder::path_of("disk.so")));

    // The file sought sits three folders down, beside names that match only in part.
    const QString tree = work_.filePath("tree");
    for (const char* name : {"top/one/two/needle.txt", "top/one/Needle-2.TXT", "top/needles/x.md",
                             "top/haystack.txt", "other/needlework/plain.txt", "other/nee.txt"})
        QVERIFY(write_file(tree + '/' + name, name));
    QVERIFY(run("zip", {"-q", "-r", "-X", work_.filePath("tree.zip"), "."}, tree));
    QVERIFY(run("mke2fs", {"-q", "-t", "ext4", "-d", tree, work_.filePath("tree.img"), "4M"}));
}

void tst_name_search::init()
{
    sink_.calls.clear();
    window_ = std::make_unique<QWidget>();
    window_->resize(640, 480);
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), false, &sink_));
    QVERIFY(explorer_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void tst_name_search::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << sink_.text();
    window_.reset();
    QCOMPARE(plugins_->unreleased(), QString());
}

void tst_name_search::finds_what_the_tools_list_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("lister");
    QTest::addColumn<QStringList>("arguments"); // run in the work folder
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enter"); // else the container's row is only selected, still unread

    const QStringList zip_listing{"-tf", "tree.zip"};
    const QStringList tree_listing{".", "-mindepth", "1"};
    for (const char* text : {"needle", "needle*", "n??d*.t?t", "absent"}) {
        QTest::addRow("zip, %s", text) << "tree.zip" << "bsdtar" << zip_listing << text << true;
        QTest::addRow("ext4, %s", text) << "tree.img" << "find" << tree_listing << text << true;
    }
    QTest::newRow("zip not entered") << "tree.zip" << "bsdtar" << zip_listing << "needle" << false;
    QTest::newRow("ext4 not entered") << "tree.img" << "find" << tree_listing << "needle" << false;
}

// The container's folders are closed: the search finds what no row shows yet.
void tst_name_search::finds_what_the_tools_list()
{
    QFETCH(QString, container);
    QFETCH(QString, lister);
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QFETCH(bool, enter);
    const QString folder = lister == QLatin1String("find") ? work_.filePath("tree") : work_.path();
    const QStringList expected = matching(listing(lister, arguments, folder), text);

    QVERIFY(explorer_->jump_to_path(work_.filePath(container).toUtf8().constData(), enter));
    QSignalSpy batches(explorer_.data(), &widget_impl::name_search_matched);
    QSignalSpy ended(explorer_.data(), &widget_impl::name_search_ended);
    QVERIFY(explorer_->start_name_search(text));
    QVERIFY(ended.wait(timeout_ms));
    QCOMPARE(ended.at(0).at(0).toInt(), 0);

    // The paths name the container, then where in it the match lies: an image's file system may
    // add a level of its own between them.
    const QString inside = work_.filePath(container) + '/';
    QStringList found;
    for (const QString& path : paths_of(batches)) {
        QVERIFY2(path.startsWith(inside), qPrintable(path));
        found << path.mid(inside.size());
    }
    found.sort();
    QCOMPARE(found.size(), expected.size());
    for (int i = 0; i < found.size(); ++i)
        QVERIFY2(found[i] == expected[i] || found[i].endsWith('/' + expected[i]),
                 qPrintable(found[i] + " for " + expected[i]));
}

void tst_name_search::each_match_leads_to_its_row()
{
    QVERIFY(explorer_->jump_to_path(work_.filePath("tree.zip").toUtf8().constData(), true));
    QSignalSpy batches(explorer_.data(), &widget_impl::name_search_matched);
    QSignalSpy ended(explorer_.data(), &widget_impl::name_search_ended);
    QVERIFY(explorer_->start_name_search(QStringLiteral("needle")));
    QVERIFY(ended.wait(timeout_ms));
    const QStringList paths = paths_of(batches);
    QVERIFY(!paths.isEmpty());
    for (const QString& path : paths) {
        QVERIFY2(explorer_->jump_to_path(path.toUtf8().constData(), false), qPrintable(path));
        QCOMPARE(explorer_->current_path(), path);
    }
}

lvi* tst_name_search::slow_row()
{
    for (int i = 0; i < explorer_->view()->topLevelItemCount(); ++i) {
        auto* disk = static_cast<lvi*>(explorer_->view()->topLevelItem(i));
        if (disk->text(0) == QLatin1String("disk")) {
            disk->setOpen(true);
            return child_named(disk, QStringLiteral("slow"));
        }
    }
    return nullptr;
}

bool tst_name_search::start_slow_search(QSignalSpy& batches)
{
    lvi* slow = slow_row();
    if (!slow)
        return false;
    explorer_->view()->setCurrentItem(slow);
    walk_start_ = probe().entries_given();
    return explorer_->start_name_search(QStringLiteral("a*")) && batches.wait(timeout_ms);
}

// The first search's matches stop with the second; only the second ends, once.
void tst_name_search::a_new_search_replaces_the_one_before()
{
    QSignalSpy batches(explorer_.data(), &widget_impl::name_search_matched);
    QSignalSpy ended(explorer_.data(), &widget_impl::name_search_ended);
    QVERIFY(start_slow_search(batches));
    QVERIFY(explorer_->start_name_search(QStringLiteral("b*")));
    batches.clear();
    QVERIFY(ended.wait(timeout_ms));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
    const QStringList paths = paths_of(batches);
    QCOMPARE(paths.size(), slow_entries / 2);
    for (const QString& path : paths)
        QVERIFY2(path.section('/', -1).startsWith('b'), qPrintable(path));
}

// The walk ends within the entry it was reading, and nothing of it arrives afterwards.
void tst_name_search::cancel_stops_the_walk_at_once()
{
    QSignalSpy batches(explorer_.data(), &widget_impl::name_search_matched);
    QSignalSpy ended(explorer_.data(), &widget_impl::name_search_ended);
    QVERIFY(start_slow_search(batches));
    explorer_->cancel_name_search();
    const long given = walked();
    QVERIFY2(given < slow_entries, "the walk had ended before the cancel");
    batches.clear();
    QVERIFY(posted_calls_ran());
    QCOMPARE(walked(), given);
    QCOMPARE(batches.size(), 0);
    QCOMPARE(ended.size(), 0);
}

// Using the plug-ins otherwise waits for no search: it ends the search, and the host hears so.
void tst_name_search::other_work_stops_the_search_and_says_so()
{
    QSignalSpy batches(explorer_.data(), &widget_impl::name_search_matched);
    QSignalSpy ended(explorer_.data(), &widget_impl::name_search_ended);
    QVERIFY(start_slow_search(batches));
    QVERIFY(explorer_->jump_to_path(work_.filePath("tree.zip").toUtf8().constData(), false));
    QVERIFY(ended.wait(timeout_ms));
    QCOMPARE(ended.at(0).at(0).toInt(), 2);
    QVERIFY(walked() < slow_entries);
}

// The window deleted mid-way waits for the walk's end, which comes at the next entry.
void tst_name_search::the_explorer_going_ends_its_search()
{
    QSignalSpy batches(explorer_.data(), &widget_impl::name_search_matched);
    QVERIFY(start_slow_search(batches));
    window_.reset();
    QVERIFY(!explorer_);
    QVERIFY(walked() < slow_entries);
    QVERIFY(posted_calls_ran());
}

QTEST_MAIN(tst_name_search)
#include "tst_name_search.moc"
