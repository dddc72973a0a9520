// The places that the explorer tells its host about: the storage spaces that rows have data in,
// each named by the entered file that holds it, and the row that the user entered, each as a path
// that jump_to_path takes back to it.
#include "../../support/explorer_fixture.h"
#include "../common/explorer_helpers.h"
#include "../common/modal_answerer.h"

#include "threading/ui_call.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Two images, one inside the other, each numbered a space of its own by "open"; a folder whose
// file has data in a space that no entered file holds. Plain patterns and expressions as the
// real plug-ins make them (the name read by "/" and the name).
const char* const places_description = R"places(
item disk
  folder
  flags 4
  item images
    folder
    flags 4
    pattern /images
    item outer.img
      flags 4
      pattern "?RE?/outer\\.img(?:/\\z)?(?![^/])"
      block data OUTER
    item nameless.img
      flags 4
      block data OUTER
    item raw
      folder
      flags 4
      pattern /raw
      item r1
        flags 4
        pattern /r1
        extent 3 0 0 10
  item plain.txt
    flags 4
    pattern /plain.txt
    block data text
open OUTER
  item part
    folder
    flags 4
    pattern "?RE?/part(?: [^/]*)?(?:/\\z)?(?![^/])"
    extent 1 0 0 1000
    item inner.img
      flags 4
      pattern /inner.img
      extent 1 0 100 50
      block data INNER
open INNER
  item file
    flags 4
    pattern /file
    extent 2 0 0 10
)places";

using space_list = QList<QPair<unsigned int, QString>>;

} // namespace

class tst_places : public explorer_fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void spaces_are_named_by_what_holds_them();
    void an_entered_view_keeps_the_owner();
    void entering_announces_the_place_data();
    void entering_announces_the_place();
    void the_hosts_own_jump_is_not_announced();
    void spaces_are_not_listed_while_an_operation_runs();

private:
    // The row along names below the root row "disk", each opened on the way.
    lvi* row(const QStringList& names);
    // Enters row by double-click and waits for the operation's end.
    bool enter(lvi* row);
    space_list spaces() const;
    // The name of the first row at the top of the list, and of the first selected row; empty
    // for none.
    QString first_shown() const;
    QString first_selected() const;
};

void tst_places::init()
{
    start();
    plugins_->add(QStringLiteral("places.so"), QString::fromLatin1(places_description));
    QVERIFY(make_explorer());
}

void tst_places::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << sink_.text();
    finish();
}

lvi* tst_places::row(const QStringList& names)
{
    auto* at = static_cast<lvi*>(explorer_->view()->topLevelItem(0));
    for (const QString& name : names) {
        if (!at)
            return nullptr;
        at->setOpen(true);
        at = child_named(at, name);
    }
    return at;
}

QString tst_places::first_shown() const
{
    const QTreeWidgetItem* first = explorer_->view()->topLevelItem(0);
    return first ? first->text(0) : QString();
}

QString tst_places::first_selected() const
{
    const QTreeWidgetItem* first = explorer_->view()->selectedItems().value(0);
    return first ? first->text(0) : QString();
}

bool tst_places::enter(lvi* row)
{
    if (!row)
        return false;
    emit explorer_->view()->itemDoubleClicked(row, 0);
    return operation_ended(*explorer_) && row->childCount() > 0;
}

space_list tst_places::spaces() const
{
    space_list listed;
    for (const qv::storage_space& space : explorer_->storage_spaces())
        listed.append({space.number, space.owner});
    return listed;
}

// In number order, each named by the path of the entered row that holds it; the spaces go with
// their rows.
void tst_places::spaces_are_named_by_what_holds_them()
{
    QVERIFY(spaces().isEmpty());
    QVERIFY(enter(row({"images", "outer.img"})));
    QCOMPARE(spaces(), (space_list{{1, "/images/outer.img"}}));
    QVERIFY(enter(row({"images", "outer.img", "part", "inner.img"})));
    lvi* raw = row({"images", "raw"});
    QVERIFY(raw);
    raw->setOpen(true);
    const space_list all{{1, "/images/outer.img"},
                         {2, "/images/outer.img/part/inner.img"},
                         {3, "/images/raw"}}; // no entered file holds it: the folder of its row
    QCOMPARE(spaces(), all);

    // Each owner is a path that a jump takes back to the row of its file or folder.
    for (const QString owner : {"/images/outer.img", "/images/raw"}) {
        QVERIFY2(explorer_->jump_to_path(owner.toUtf8().constData(), false), qPrintable(owner));
        QCOMPARE(first_selected(), owner.section('/', -1));
    }
    // A jump reads the tree again: the rows that had data are gone, and their spaces with them.
    QVERIFY(spaces().isEmpty());
}

// The rows shown at the top of the list still have the entered row above them.
void tst_places::an_entered_view_keeps_the_owner()
{
    QVERIFY(explorer_->jump_to_path("/images/outer.img", true));
    QCOMPARE(tree_faults(*explorer_), QString());
    QCOMPARE(first_shown(), QString("part"));
    QCOMPARE(spaces(), (space_list{{1, "/images/outer.img"}}));

    QSignalSpy entered(explorer_, SIGNAL(place_entered(QString)));
    auto* part = static_cast<lvi*>(explorer_->view()->topLevelItem(0));
    QVERIFY(part);
    part->setOpen(true);
    QVERIFY(enter(child_named(part, "inner.img")));
    QCOMPARE(entered.size(), 1);
    QCOMPARE(entered[0][0].toString(), QString("/images/outer.img/part/inner.img"));
    QCOMPARE(spaces().value(1), (QPair<unsigned int, QString>{2, entered[0][0].toString()}));
}

void tst_places::entering_announces_the_place_data()
{
    QTest::addColumn<QStringList>("entered"); // rows entered in turn, by their names below disk
    QTest::addColumn<bool>("by_return");
    QTest::addColumn<QStringList>("announced");

    QTest::newRow("double-click") << QStringList{"images/outer.img"} << false
                                  << QStringList{"/images/outer.img"};
    QTest::newRow("Return") << QStringList{"images/outer.img"} << true
                            << QStringList{"/images/outer.img"};
    QTest::newRow("inside an entered file")
        << QStringList{"images/outer.img", "images/outer.img/part/inner.img"} << false
        << QStringList{"/images/outer.img", "/images/outer.img/part/inner.img"};
    // Entered, but no path leads to it: there is no place to tell.
    QTest::newRow("no path") << QStringList{"images/nameless.img"} << false << QStringList{};
    QTest::newRow("not entered") << QStringList{"plain.txt"} << false << QStringList{};
}

// Once the operation has ended, so that the host's calls are taken again, with the row's path.
void tst_places::entering_announces_the_place()
{
    QFETCH(QStringList, entered);
    QFETCH(bool, by_return);
    QFETCH(QStringList, announced);

    QStringList heard;
    bool calls_taken = true;
    QObject receiver;
    connect(explorer_, &widget_impl::place_entered, &receiver, [&](const QString& path) {
        heard << path;
        calls_taken = calls_taken && !explorer_->storage_spaces().isEmpty();
    });
    modal_answerer answerer;
    answerer.press_in_message_box(); // plain.txt cannot be entered
    for (const QString& names : entered) {
        lvi* target = row(names.split('/'));
        QVERIFY(target);
        if (by_return) {
            explorer_->view()->setCurrentItem(target);
            QTest::keyClick(explorer_->view(), Qt::Key_Return);
        } else {
            emit explorer_->view()->itemDoubleClicked(target, 0);
        }
        QVERIFY(operation_ended(*explorer_));
        QCOMPARE(tree_faults(*explorer_), QString());
    }
    QCOMPARE(heard, announced);
    QVERIFY(calls_taken);
    // The first place lies in the plug-in's folders, where a jump leads back to it.
    if (!heard.isEmpty()) {
        QVERIFY(explorer_->jump_to_path(heard[0].toUtf8().constData(), true));
        QCOMPARE(tree_faults(*explorer_), QString());
        QCOMPARE(first_shown(), QString("part"));
    }
}

void tst_places::the_hosts_own_jump_is_not_announced()
{
    QSignalSpy entered(explorer_, SIGNAL(place_entered(QString)));
    QVERIFY(explorer_->jump_to_path("/images/outer.img", true));
    QCOMPARE(tree_faults(*explorer_), QString());
    QVERIFY(explorer_->jump_to_path("/images/raw", true));
    QCOMPARE(tree_faults(*explorer_), QString());
    QVERIFY(entered.isEmpty());
}

void tst_places::spaces_are_not_listed_while_an_operation_runs()
{
    QVERIFY(enter(row({"images", "outer.img"})));
    std::atomic<bool> listed_while_busy{true};
    widget_impl* explorer = explorer_;
    explorer_->launch([explorer, &listed_while_busy](cancel_token&) {
        listed_while_busy = ui_call_for<bool>(
            explorer, [explorer] { return !explorer->storage_spaces().isEmpty(); });
    });
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());
    QVERIFY(!listed_while_busy);
    QVERIFY(sink_.text().contains("widget_impl::storage_spaces: refused while an operation"));
    QCOMPARE(spaces().size(), 1);
}

QTEST_MAIN(tst_places)
#include "tst_places.moc"
