// The filter box of the main window over the real explorer and its plug-ins, on a zip and an
// ext4 image made here by zip(1) and mke2fs -d: as the user types, the whole place shown is
// searched, folders not yet opened too; a match chosen is gone to as Go to path goes; typing on
// starts the search anew, and closing the box ends it.
#include "../support/run_tool.h"
#include "app_folder.h"
#include "main_window.h"

#include <qv/widget.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr int timeout_ms = 60000;

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size();
}

QStringList texts_of(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    texts.sort();
    return texts;
}

} // namespace

class tst_filter_search : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void a_match_in_a_closed_folder_is_listed_and_gone_to_data();
    void a_match_in_a_closed_folder_is_listed_and_gone_to();
    void typing_on_searches_anew();
    void closing_the_filter_ends_the_search();

private:
    QTreeWidget& tree() const { return *window_->centralWidget()->findChild<QTreeWidget*>(); }
    QLineEdit& box() const { return *window_->findChild<QWidget*>("filter_bar")->findChild<QLineEdit*>(); }
    QListWidget& matches() const { return *window_->findChild<QListWidget*>("filter_matches"); }
    // Opens the filter with its shortcut and types text into it; false when the box got no focus.
    bool type(const QString& text);
    // Waits for the end of the search that typing starts.
    bool search_ended();

    QTemporaryDir files_;
    std::unique_ptr<main_window> window_;
    std::unique_ptr<QSignalSpy> ended_;
};

void tst_filter_search::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    lay_out_app_folder({QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY},
                       {LOCALFS_PLUGIN, ARCHIVE_PLUGIN, DISK_PLUGIN});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(files_.isValid());
    const QString tree = files_.filePath("tree");
    for (const char* name : {"docs/old/2019/report.txt", "docs/report-draft.txt", "notes.txt"})
        QVERIFY(write_file(tree + '/' + name, name));
    QVERIFY(run("zip", {"-q", "-r", "-X", files_.filePath("tree.zip"), "."}, tree));
    QVERIFY(run("mke2fs", {"-q", "-t", "ext4", "-d", tree, files_.filePath("tree.img"), "4M"}));
}

void tst_filter_search::init()
{
    window_ = std::make_unique<main_window>(false);
    QString error;
    QVERIFY2(window_->create_explorer(&error), qPrintable(error));
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    ended_ = std::make_unique<QSignalSpy>(window_->explorer(), SIGNAL(name_search_ended(int)));
    QVERIFY(ended_->isValid());
    QVERIFY(window_->findChild<QListWidget*>("filter_matches"));
}

void tst_filter_search::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << window_->log_text();
    ended_.reset();
    window_.reset();
}

bool tst_filter_search::type(const QString& text)
{
    // The progress dialog of a jump before may have left the window inactive.
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get()))
        return false;
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &tree();
    QTest::keySequence(focus, QKeySequence(Qt::CTRL | Qt::Key_F));
    if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == &box(); }, 5000))
        return false;
    QTest::keyClicks(&box(), text);
    return true;
}

bool tst_filter_search::search_ended()
{
    return ended_->wait(timeout_ms);
}

void tst_filter_search::a_match_in_a_closed_folder_is_listed_and_gone_to_data()
{
    QTest::addColumn<QString>("container");
    QTest::newRow("zip") << "tree.zip";
    QTest::newRow("ext4") << "tree.img";
}

// The open rows hold no match; the list does, and Return on it selects the row, its folders
// opened, with the title naming it.
void tst_filter_search::a_match_in_a_closed_folder_is_listed_and_gone_to()
{
    QFETCH(QString, container);
    QVERIFY(window_->jump(files_.filePath(container), true));
    QVERIFY(type(QStringLiteral("rep*.txt")));
    QVERIFY(search_ended());
    QCOMPARE(matches().count(), 2);
    QVERIFY(matches().isVisible());
    const QString inside = files_.filePath(container) + '/';
    QListWidgetItem* deep = nullptr;
    for (int i = 0; i < matches().count(); ++i) {
        QVERIFY2(matches().item(i)->text().startsWith(inside), qPrintable(matches().item(i)->text()));
        if (matches().item(i)->text().endsWith(QLatin1String("/docs/old/2019/report.txt")))
            deep = matches().item(i);
    }
    QVERIFY(deep);
    const QString path = deep->text();

    matches().setCurrentItem(deep);
    QTest::keyClick(&matches(), Qt::Key_Return);
    QTRY_COMPARE(window_->windowTitle(), path + " – Quarvel");
    QCOMPARE(window_->explorer()->current_path(), path);
    QTreeWidgetItem* row = tree().currentItem();
    QVERIFY(row && row->isSelected() && !row->isHidden());
    QCOMPARE(row->text(0), QStringLiteral("report.txt"));
    QVERIFY(row->parent() && row->parent()->isExpanded());
}

// Each change of the text answers with the matches of the new text only.
void tst_filter_search::typing_on_searches_anew()
{
    QVERIFY(window_->jump(files_.filePath("tree.zip"), true));
    QVERIFY(type(QStringLiteral("rep")));
    QVERIFY(search_ended());
    QCOMPARE(matches().count(), 2);
    ended_->clear();
    QTest::keyClicks(&box(), QStringLiteral("ort-"));
    QVERIFY(matches().count() == 0 || !matches().isVisible());
    QVERIFY(search_ended());
    const QString zip = files_.filePath("tree.zip");
    QCOMPARE(texts_of(matches()), QStringList{zip + "/docs/report-draft.txt"});
    // The keyboard alone: Down from the box to the match, Return there.
    QTest::keyClick(&box(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&matches()));
    QTest::keyClick(&matches(), Qt::Key_Return);
    QTRY_COMPARE(window_->windowTitle(), zip + "/docs/report-draft.txt – Quarvel");

    // Typed over: now below the folder of the row gone to.
    ended_->clear();
    QVERIFY(type(QStringLiteral("rep")));
    QVERIFY(search_ended());
    QCOMPARE(texts_of(matches()),
             (QStringList{zip + "/docs/old/2019/report.txt", zip + "/docs/report-draft.txt"}));
}

// Escape while the search may still run: the list goes with the box, and nothing of that search
// arrives afterwards.
void tst_filter_search::closing_the_filter_ends_the_search()
{
    QVERIFY(window_->jump(files_.filePath("tree.zip"), true));
    QSignalSpy batches(window_->explorer(), SIGNAL(name_search_matched(QStringList)));
    QVERIFY(type(QStringLiteral("t")));
    QVERIFY(batches.wait(timeout_ms));
    const qsizetype ends_before = ended_->size();
    QTest::keyClick(&box(), Qt::Key_Escape);
    QVERIFY(!window_->findChild<QWidget*>("filter_bar")->isVisible());
    QCOMPARE(matches().count(), 0);
    // A search cancelled sends no end; one that had ended before the Escape sent it already.
    QVERIFY(!ended_->wait(200));
    QCOMPARE(ended_->size(), ends_before);
    QVERIFY(type(QStringLiteral("notes")));
    QVERIFY(search_ended());
    QCOMPARE(texts_of(matches()), QStringList{files_.filePath("tree.zip") + "/notes.txt"});
}

QTEST_MAIN(tst_filter_search)
#include "tst_filter_search.moc"
