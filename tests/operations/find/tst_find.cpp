// Find below a row: names searched through the real local files and archive plug-ins on folders
// and zips made here by zip(1), inside nested zips only when asked; the match chosen is jumped to;
// a search of a slow listing ends soon after Cancel.
#include "../../engine/common/fixture_probe.h"
#include "../../engine/common/plugin_folder.h"
#include "../../recording_sink.h"
#include "../../support/run_tool.h"
#include "../common/explorer_helpers.h"
#include "../common/modal_answerer.h"
#include "qv/widget/dialogs/find_dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// With a sleep at each of these entries, the listing of "slow" lasts long enough for the cancel
// test to press Cancel after a few of them; far fewer could let the search end first.
constexpr int slow_entries = 100;

// "slow" lists its entries some milliseconds apart; "loop.zip" holds itself; "broken" in
// "holder" cannot be listed.
QString fixture_description()
{
    // Indentation decides what an item belongs to. "slow" has to stay the last item here, because
    // the entries appended below become its children.
    QString text = QStringLiteral(R"(
item disk
  folder
  flags 4
  item loop.zip
    flags 4
    pattern /loop.zip
    block data LOOP
  item holder
    folder
    flags 4
    pattern /holder
    item broken
      folder
      flags 4
      pattern /broken
      on children throw "listing broke"
  item slow
    folder
    flags 4
    pattern /slow
    on entry sleep 20
)");
    // The names run from "e0" to "e99", so the text "e" in the cancel test matches each of them.
    for (int i = 0; i < slow_entries; ++i)
        text += QStringLiteral("    item e%1\n      flags 4\n      pattern /e%1\n").arg(i);
    // Opening the data LOOP gives one item that carries LOOP again. The nesting therefore has no
    // end of its own, and only the limit in the search can stop it.
    return text + QStringLiteral(R"(
open LOOP
  item loop.zip
    flags 4
    pattern /loop.zip
    block data LOOP
)");
}

// The parent folder is made first, since opening a file for writing creates no folders. A short
// write counts as failure, like a folder or file that cannot be made.
bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

// Takes a copy, so the caller's list keeps its order. Both sides of a comparison are sorted
// because the order in which matches come is not under test.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The folders, zips and plug-ins are made once and shared by the tests, while each test gets a
// window and an explorer of its own. Tests must leave the shared files as they found them, since
// later tests count the names in them.
class tst_find : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void finds_names_below_data();
    void finds_names_below();
    void every_match_leads_to_its_row();
    void stops_at_the_limit();
    void the_menu_offers_find_data();
    void the_menu_offers_find();
    void choosing_a_match_jumps_there();
    void cancel_ends_the_search_within_an_entry();
    void a_folder_that_cannot_be_read_is_told();
    void an_archive_that_holds_itself_is_entered_so_deep();

private:
    // Jumps to the row at path below the tree and selects it; null when there is none.
    lvi* select(const QString& path);
    // Selects the row at start and searches below it. An empty optional means either that start
    // has no row or that find_below gave no result; a search that matched nothing still returns a
    // result, with no matches. The default limit is far above the number of names in the tree, so
    // only a test that passes its own limit sees a truncated result.
    std::optional<search_result> find(const QString& start, const QString& text,
                                      bool containers, std::size_t limit = 10000);
    void right_click(lvi& row);
    lvi* fixture_row(const QString& name);
    fixture_probe probe() const { return plugins_->probe(QStringLiteral("slow.so")); }

    QTemporaryDir work_;
    QString tree_;
    std::unique_ptr<plugin_folder> plugins_;
    // Declared before window_ and so destroyed after it: the explorer is given this sink's
    // address.
    recording_sink sink_;
    std::unique_ptr<QWidget> window_;
    // The window owns the explorer, so this turns null by itself when window_ is reset.
    QPointer<widget_impl> explorer_;
};

void tst_find::initTestCase()
{
    QVERIFY(work_.isValid());
    plugins_ = std::make_unique<plugin_folder>();
    plugins_->add(QStringLiteral("slow.so"), fixture_description());
    QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")));
    QVERIFY(QFile::copy(QStringLiteral(QV_ARCHIVE_PLUGIN), plugin_folder::path_of("archive.so")));

    // The zips are built from a folder beside the tree, not in it. Otherwise the loose originals
    // would be found as well as the copies inside the zips.
    tree_ = work_.filePath("tree");
    const QString staging = work_.filePath("staging");
    for (const char* name : {"a/b/report.txt", "a/Report-2.TXT", "c/notes.md"})
        QVERIFY(write_file(tree_ + '/' + name, name));
    for (const char* name : {"docs/x/report.doc", "docs/y/readme.txt", "deep/report.log",
                             "plain.txt"})
        QVERIFY(write_file(staging + '/' + name, name));
    // zip runs in the staging folder, so the stored names are relative: a match in this zip reads
    // "docs.zip/docs/x/report.doc".
    QVERIFY(run("zip", {"-q", "-r", "-X", tree_ + "/docs.zip", "docs"}, staging));
    // Has to come before the next call, which packs this zip into outer.zip.
    QVERIFY(run("zip", {"-q", "-r", "-X", "inner.zip", "deep"}, staging));
    QVERIFY(run("zip", {"-q", "-X", tree_ + "/outer.zip", "inner.zip", "plain.txt"}, staging));
}

void tst_find::init()
{
    // The sink outlives each test; a message left from an earlier one could satisfy a check of the
    // log.
    sink_.calls.clear();
    window_ = std::make_unique<QWidget>();
    window_->resize(640, 480);
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), false, &sink_));
    QVERIFY(explorer_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void tst_find::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << sink_.text();
    // The explorer has to go before the count below, as what it still holds of the plug-ins would
    // be reported as unreleased.
    window_.reset();
    QCOMPARE(plugins_->unreleased(), QString());
}

lvi* tst_find::select(const QString& path)
{
    const QString full = path.isEmpty() ? tree_ : tree_ + '/' + path;
    if (!explorer_->jump_to_path(full.toUtf8().constData(), false))
        return nullptr;
    // value(0) gives null for an empty selection, where first() would not be allowed.
    return static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
}

std::optional<search_result> tst_find::find(const QString& start, const QString& text,
                                            bool containers, std::size_t limit)
{
    lvi* row = select(start);
    if (!row)
        return std::nullopt;
    search_request request;
    request.text = text;
    request.enter_containers = containers;
    request.limit = limit;
    return explorer_->find_below(*row, request);
}

lvi* tst_find::fixture_row(const QString& name)
{
    // The real local files have rows at the top level too, so the fixture's row is looked up by
    // name. It is opened before its children are searched.
    for (int i = 0; i < explorer_->view()->topLevelItemCount(); ++i) {
        auto* disk = static_cast<lvi*>(explorer_->view()->topLevelItem(i));
        if (disk->text(0) == QLatin1String("disk")) {
            disk->setOpen(true);
            return child_named(disk, name);
        }
    }
    return nullptr;
}

// Emits the view's own signal instead of sending a mouse event. The row is scrolled into view
// first, so that the centre of its rectangle is a point inside the viewport.
void tst_find::right_click(lvi& row)
{
    QTreeWidget& view = *explorer_->view();
    view.scrollToItem(&row);
    emit view.customContextMenuRequested(view.visualItemRect(&row).center());
}

void tst_find::finds_names_below_data()
{
    QTest::addColumn<QString>("start"); // below the tree; "" for the tree itself
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("containers");
    QTest::addColumn<QStringList>("found"); // below the tree

    const QStringList reports{"a/Report-2.TXT", "a/b/report.txt"};
    QTest::newRow("a folder tree, any case") << "" << "report" << false << reports;
    QTest::newRow("wildcards") << "" << "r*.t?t" << false << reports;
    // The pattern stops before ".md" and still matches "notes.md": a text with wildcards need not
    // cover the whole name.
    QTest::newRow("a question mark takes one character") << "" << "n?tes" << false
                                                         << QStringList{"c/notes.md"};
    // The start itself is opened even when containers are not to be entered; that choice concerns
    // only the containers met below it.
    QTest::newRow("a zip with nested folders")
        << "docs.zip" << "re" << false
        << QStringList{"docs.zip/docs/x/report.doc", "docs.zip/docs/y/readme.txt"};
    QTest::newRow("a zip in a zip, not asked to enter") << "outer.zip" << "report" << false
                                                       << QStringList{};
    QTest::newRow("a zip in a zip, asked to enter")
        << "outer.zip" << "report" << true << QStringList{"outer.zip/inner.zip/deep/report.log"};
    QTest::newRow("a folder, its containers entered")
        << "" << "report" << true
        << (reports
            + QStringList{"docs.zip/docs/x/report.doc", "outer.zip/inner.zip/deep/report.log"});
    // Finding nothing after entering every container must give an empty result, not a missing one.
    QTest::newRow("nothing") << "" << "absent" << true << QStringList{};
}

void tst_find::finds_names_below()
{
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(bool, containers);
    QFETCH(QStringList, found);
    const std::optional<search_result> result = find(start, text, containers);
    QVERIFY(result);
    QStringList paths;
    for (const search_match& match : result->matches) {
        QVERIFY2(match.path.startsWith(tree_ + '/'), qPrintable(match.path));
        QCOMPARE(match.name, match.path.section('/', -1));
        // Cuts the tree's path and the slash after it, which the check above has shown to be
        // there: "<tree>/a/b/report.txt" becomes "a/b/report.txt".
        paths << match.path.mid(tree_.size() + 1);
    }
    QCOMPARE(sorted(paths), sorted(found));
    QVERIFY(!result->truncated);
}

// The paths are read as jump_to_path reads them: each leads to the row of its match, through the
// folders and zips on the way.
void tst_find::every_match_leads_to_its_row()
{
    const std::optional<search_result> result = find(QString(), QStringLiteral("re"), true);
    QVERIFY(result);
    // Five names hold "re": report.txt, Report-2.TXT, report.doc, readme.txt and report.log. The
    // check keeps the loop below from passing on too few matches.
    QVERIFY(result->matches.size() >= 5);
    for (const search_match& match : result->matches) {
        QVERIFY2(explorer_->jump_to_path(match.path.toUtf8().constData(), false),
                 qPrintable(match.path));
        const auto* row = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
        QVERIFY(row);
        QCOMPARE(row->item_name(), match.name);
    }
}

void tst_find::stops_at_the_limit()
{
    // "*" matches any name and the tree holds many more than three, so the search must stop with
    // exactly three matches and say that it left some out.
    const std::optional<search_result> result = find(QString(), QStringLiteral("*"), true, 3);
    QVERIFY(result);
    QCOMPARE(result->matches.size(), std::size_t(3));
    QVERIFY(result->truncated);
}

void tst_find::the_menu_offers_find_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("offered");
    QTest::newRow("a folder") << "a" << true;
    QTest::newRow("a zip") << "docs.zip" << true;
    QTest::newRow("a folder in a zip") << "docs.zip/docs" << true;
    QTest::newRow("a text file") << "a/b/report.txt" << false;
}

void tst_find::the_menu_offers_find()
{
    QFETCH(QString, at);
    QFETCH(bool, offered);
    lvi* row = select(at);
    QVERIFY(row);
    modal_answerer answerer;
    // The answer is queued before the click, so that it is ready when the menu opens.
    answerer.choose_in_menu(QString());
    right_click(*row);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QCOMPARE(answerer.menus.size(), 1);
    QCOMPARE(answerer.menus.first().contains(QStringLiteral("&Find...")), offered);
}

// Through the menu, the question and the list of matches as the user goes: Return on the match
// selects its row, with the folders above it open.
void tst_find::choosing_a_match_jumps_there()
{
    lvi* start = select(QString());
    QVERIFY(start);
    modal_answerer answerer;
    answerer.choose_in_menu(QStringLiteral("&Find..."));
    // Returns false while the active dialog lacks the text field or the check box, and true once
    // OK is pressed. The box must be ticked, because report.log lies in a zip inside a zip.
    answerer.then([] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* text = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
        auto* containers = dialog ? dialog->findChild<QCheckBox*>() : nullptr;
        if (!text || !containers)
            return false;
        text->setText(QStringLiteral("report.log"));
        containers->setChecked(true);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return true;
    });
    QStringList listed;
    answerer.then([&listed] {
        // The cast tells the list of matches from the question, which is also a modal dialog.
        auto* results = dynamic_cast<find_results*>(QApplication::activeModalWidget());
        if (!results)
            return false;
        QTreeWidget* list = results->list();
        // Column 1 holds the full path of the match, which is compared below with the place the
        // host is told.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(1);
        // The key goes to the list with its first match current, so Return chooses that one.
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
        return true;
    });
    // Set up before the click, or a signal sent during the operation would be missed.
    QSignalSpy found(explorer_, SIGNAL(place_found(QString)));
    right_click(*start);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(listed, QStringList{tree_ + "/outer.zip/inner.zip/deep/report.log"});
    // The host hears of the place, as of a jump there.
    QTRY_COMPARE(found.size(), 1);
    QCOMPARE(found.first().first().toString(), listed.first());

    const QList<QTreeWidgetItem*> selected = explorer_->view()->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(0), QStringLiteral("report.log"));
    QCOMPARE(explorer_->view()->currentItem(), selected.first());
    // Starts at the parent, since the match itself is a file with nothing to expand, and goes up
    // through the zips to the top-level row.
    for (QTreeWidgetItem* above = selected.first()->parent(); above; above = above->parent())
        QVERIFY2(above->isExpanded(), qPrintable(above->text(0)));
    QVERIFY(!QApplication::activeModalWidget());
}

// The entry under way when the cancel came may still be read, no more; no matches are shown and
// nothing is said.
void tst_find::cancel_ends_the_search_within_an_entry()
{
    lvi* slow = fixture_row(QStringLiteral("slow"));
    QVERIFY(slow);
    // Entries may have been given before this search, so its progress is counted from here.
    const long before = probe().entries_given();
    // Stays -1 if Cancel was never pressed, which the first check after the search reports.
    long given_when_cancelled = -1;
    QTimer watch;
    // Runs from the event loop while find_below has not yet returned, so the locals it captures by
    // reference are still alive.
    connect(&watch, &QTimer::timeout, this, [&] {
        // Waits for both the visible dialog and three entries of this search, so that the cancel
        // meets a listing under way.
        if (!explorer_->progress_dialog()->isVisible() || probe().entries_given() < before + 3)
            return;
        watch.stop();
        // Read before the click, so an entry given from then on counts against the one allowed: if
        // 5 were given here, 6 may be given in the end, but not 7.
        given_when_cancelled = probe().entries_given();
        explorer_->progress_dialog()->findChild<QAbstractButton*>()->click();
    });
    watch.start(5);
    search_request request;
    request.text = QStringLiteral("e");
    const std::optional<search_result> result = explorer_->find_below(*slow, request);
    QVERIFY2(given_when_cancelled >= 0, "the entries were not read behind the progress dialog");
    QVERIFY2(probe().entries_given() <= given_when_cancelled + 1,
             qPrintable(QString::number(probe().entries_given())));
    // A cancelled search gives no result at all, although entries that match "e" had already been
    // read.
    QVERIFY(!result);
    QVERIFY(!QApplication::activeModalWidget());
}

// What cannot be searched costs only itself, and the log says so in words.
void tst_find::a_folder_that_cannot_be_read_is_told()
{
    lvi* holder = fixture_row(QStringLiteral("holder"));
    QVERIFY(holder);
    search_request request;
    request.text = QStringLiteral("broken");
    const std::optional<search_result> result = explorer_->find_below(*holder, request);
    QVERIFY(result);
    // The folder's own name matches before its listing fails, and the failure does not take that
    // match away.
    QCOMPARE(result->matches.size(), std::size_t(1));
    QVERIFY2(sink_.text().contains("/holder/broken: its contents could not be searched.\n"),
             qPrintable(sink_.text()));
    // The plug-in's own error text has to reach the log too, beside the sentence that names the
    // folder.
    QVERIFY2(sink_.text().contains("listing broke"), qPrintable(sink_.text()));
}

// Each level's own copy matches; the search ends at the limit of nesting, not in a crash.
void tst_find::an_archive_that_holds_itself_is_entered_so_deep()
{
    lvi* loop = fixture_row(QStringLiteral("loop.zip"));
    QVERIFY(loop);
    search_request request;
    request.text = QStringLiteral("loop");
    request.enter_containers = true;
    const std::optional<search_result> result = explorer_->find_below(*loop, request);
    QVERIFY(result);
    // Opening the start gives one copy, and each further container entered gives one more. Were
    // the limit 2, there would be three matches, and the last path would name loop.zip four times:
    // the start and three copies.
    QCOMPARE(result->matches.size(), std::size_t(subtree_search::max_containers + 1));
    QCOMPARE(result->matches.back().path,
             QString("/loop.zip").repeated(subtree_search::max_containers + 2));
}

QTEST_MAIN(tst_find)
#include "tst_find.moc"
