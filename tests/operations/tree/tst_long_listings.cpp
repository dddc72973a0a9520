// Listings that take a while: entering a file whose entries come slowly, cancelled from the
// progress dialog or by deleting the explorer; a jump that enters a file on its way; a refresh of
// several rows, which must use the plug-in from one thread at a time.
#include "../../engine/common/fixture_probe.h"
#include "../../support/explorer_fixture.h"
#include "../common/explorer_helpers.h"
#include "../common/modal_answerer.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int slow_entries = 100;

// "slow.bin" opens as slow_entries entries that take some milliseconds each; "f1" lists its
// entries slowly, and "f2" takes long to give its listing at all.
QString slow_description()
{
    QString text = QStringLiteral(R"(
item disk
  folder
  flags 4
  item slow.bin
    flags 4
    pattern /slow.bin
    block data SLOW
  item f1
    folder
    flags 4
    on entry sleep 20
    item a1
    item a2
    item a3
    item a4
    item a5
    item a6
    item a7
    item a8
  item f2
    folder
    flags 4
    on refresh sleep 100
    on children sleep 200
    item b1
open SLOW
  on entry sleep 5
)");
    for (int i = 0; i < slow_entries; ++i) {
        const QString name = QStringLiteral("e%1").arg(i, 3, 10, QLatin1Char('0'));
        text += QStringLiteral("  item %1\n    flags 4\n    pattern /%1\n").arg(name);
    }
    return text;
}

} // namespace

class tst_long_listings : public explorer_fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entering_stops_at_the_next_entry_when_cancelled();
    void a_jump_enters_a_file_on_its_way_behind_the_dialog_data();
    void a_jump_enters_a_file_on_its_way_behind_the_dialog();
    void a_jump_ends_soon_when_cancelled_or_its_explorer_deleted_data();
    void a_jump_ends_soon_when_cancelled_or_its_explorer_deleted();
    void refresh_of_several_rows_uses_the_plugin_from_one_thread_at_a_time();

private:
    lvi* row(const QString& name);
    fixture_probe probe() const { return plugins_->probe(QStringLiteral("slow.so")); }
    // Calls act once, from the event loop, as soon as the progress dialog is up and the plug-in
    // has given a few entries; notes how many it had given then.
    void when_entering(const std::function<void()>& act);
    void click_cancel();

    QTimer watch_;
    long given_when_acted_ = -1;
};

void tst_long_listings::init()
{
    start();
    plugins_->add(QStringLiteral("slow.so"), slow_description());
    QVERIFY(make_explorer(true));
    QVERIFY(show_window(640, 480));
    given_when_acted_ = -1;
}

void tst_long_listings::cleanup()
{
    watch_.stop();
    watch_.disconnect();
    window_.reset();
    if (plugins_)
        QCOMPARE(plugins_->unreleased(), QString());
    finish();
}

lvi* tst_long_listings::row(const QString& name)
{
    auto* disk = static_cast<lvi*>(explorer_->view()->topLevelItem(0));
    if (!disk)
        return nullptr;
    disk->setOpen(true);
    return child_named(disk, name);
}

void tst_long_listings::when_entering(const std::function<void()>& act)
{
    watch_.disconnect();
    connect(&watch_, &QTimer::timeout, this, [this, act] {
        if (!explorer_ || !explorer_->progress_dialog()->isVisible() || probe().entries_given() < 3)
            return;
        watch_.stop();
        given_when_acted_ = probe().entries_given();
        act();
    });
    watch_.start(5);
}

void tst_long_listings::click_cancel()
{
    auto* cancel = explorer_->progress_dialog()->findChild<QAbstractButton*>();
    QVERIFY(cancel);
    cancel->click();
}

// The row stays as it was: not entered, no rows, no message.
void tst_long_listings::entering_stops_at_the_next_entry_when_cancelled()
{
    lvi* slow = row(QStringLiteral("slow.bin"));
    QVERIFY(slow);
    when_entering([this] { click_cancel(); });
    emit explorer_->view()->itemDoubleClicked(slow, 0);
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());
    QVERIFY2(given_when_acted_ >= 0, "the entries were not read behind the progress dialog");
    // The entry under way when the cancel came may still be read, no more.
    QVERIFY2(probe().entries_given() <= given_when_acted_ + 1,
             qPrintable(QString::number(probe().entries_given())));
    QVERIFY(slow->children_unread());
    QVERIFY(!slow->is_expandable());
    QCOMPARE(slow->childCount(), 0);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_long_listings::a_jump_enters_a_file_on_its_way_behind_the_dialog_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("selected"); // "": none in the list
    QTest::addColumn<QString>("first_shown"); // the first row at the top of the list afterwards
    QTest::addColumn<int>("shown"); // rows at the top of the list afterwards

    QTest::newRow("to a row inside") << "/slow.bin/e042" << false << "e042" << "disk" << 1;
    // The entered row is set aside with the top level; its entries take the list.
    QTest::newRow("entering the file itself")
        << "/slow.bin" << true << "" << "e000" << slow_entries;
}

// The plug-in's listing runs on the worker while the progress dialog is up; the host gets the
// jump's answer once it has ended.
void tst_long_listings::a_jump_enters_a_file_on_its_way_behind_the_dialog()
{
    QFETCH(QString, path);
    QFETCH(bool, enter);
    QFETCH(QString, selected);
    QFETCH(QString, first_shown);
    QFETCH(int, shown);
    bool dialog_seen = false;
    when_entering([&] { dialog_seen = true; });

    QVERIFY(explorer_->jump_to_path(path.toUtf8().constData(), enter));
    QCOMPARE(tree_faults(*explorer_), QString());
    QVERIFY(dialog_seen);
    QTRY_VERIFY_WITH_TIMEOUT(!explorer_->progress_dialog()->isVisible(), timeout_ms);
    QStringList chosen;
    for (const QTreeWidgetItem* each : explorer_->view()->selectedItems())
        chosen << each->text(name_column);
    QCOMPARE(chosen, selected.isEmpty() ? QStringList{} : QStringList{selected});
    QTreeWidget& view = *explorer_->view();
    QCOMPARE(view.topLevelItemCount(), shown);
    QVERIFY(view.topLevelItem(0));
    QCOMPARE(view.topLevelItem(0)->text(name_column), first_shown);
}

void tst_long_listings::a_jump_ends_soon_when_cancelled_or_its_explorer_deleted_data()
{
    QTest::addColumn<bool>("delete_explorer");
    QTest::newRow("cancelled") << false;
    QTest::newRow("explorer deleted") << true;
}

// The jump answers false; the file stays unentered, and nothing is left behind.
void tst_long_listings::a_jump_ends_soon_when_cancelled_or_its_explorer_deleted()
{
    QFETCH(bool, delete_explorer);
    when_entering([&] {
        if (delete_explorer)
            window_.reset();
        else
            click_cancel();
    });

    QVERIFY(!explorer_->jump_to_path("/slow.bin/e099", false));
    QVERIFY2(given_when_acted_ >= 0, "the entries were not read behind the progress dialog");
    QVERIFY2(probe().entries_given() <= given_when_acted_ + 1,
             qPrintable(QString::number(probe().entries_given())));
    QCOMPARE(explorer_.isNull(), delete_explorer);
    if (delete_explorer)
        return;
    // A cancel is told apart from a path that is not there, in words.
    QCOMPARE(explorer_->last_jump().status, 2);
    QCOMPARE(explorer_->last_jump().reason, QString("the opening was cancelled"));
    QTRY_VERIFY_WITH_TIMEOUT(!explorer_->progress_dialog()->isVisible(), timeout_ms);
    lvi* slow = row(QStringLiteral("slow.bin"));
    QVERIFY(slow);
    QVERIFY(slow->children_unread());
    // The explorer takes the host's calls again.
    QVERIFY(explorer_->jump_to_path("/slow.bin", false));
    QCOMPARE(explorer_->last_jump().status, 0);
    QVERIFY(!explorer_->jump_to_path("/slow.bin/none", false));
    QCOMPARE(explorer_->last_jump().status, 1);
    QCOMPARE(tree_faults(*explorer_), QString());
}

// f1's entries come slowly while the worker would already read f2; the plug-in sees one thread
// at a time, and both rows get their children.
void tst_long_listings::refresh_of_several_rows_uses_the_plugin_from_one_thread_at_a_time()
{
    lvi* f1 = row(QStringLiteral("f1"));
    lvi* f2 = row(QStringLiteral("f2"));
    QVERIFY(f1 && f2);
    explorer_->view()->clearSelection();
    f1->setSelected(true);
    f2->setSelected(true);
    const long overlapping_before = probe().overlapping_calls();
    modal_answerer answerer;
    answerer.choose_in_menu(QStringLiteral("&Refresh"));
    emit explorer_->view()->customContextMenuRequested(
        explorer_->view()->visualItemRect(f1).center());
    QVERIFY(answerer.finished());
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());

    QCOMPARE(probe().overlapping_calls(), overlapping_before);
    QCOMPARE(f1->childCount(), 8);
    QCOMPARE(f2->childCount(), 1);
    QVERIFY(f1->isExpanded() && f2->isExpanded());
}

QTEST_MAIN(tst_long_listings)
#include "tst_long_listings.moc"
