// A plug-in asks the user for another item while it opens one: the browse dialog and the explorer
// inside it, which works while the outer operation waits, nested browses included.
#include "../../engine/common/fixture_probe.h"
#include "../../support/explorer_fixture.h"
#include "../common/explorer_helpers.h"
#include "../common/modal_answerer.h"
#include "qv/widget/dialogs/browse_dlg.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// disk.001 needs disk.002 to open; disk2.001 needs disk2.002; inner.zip opens without help.
const char* const tree_description = R"(
item disk
  folder
  flags 4
  item disk.001
    flags 5
    block data SPLIT1
  item disk.002
    flags 5
    block data PART2
  item disk2.001
    flags 5
    block data SPLIT2
  item disk2.002
    flags 5
    block data PART22
  item inner.zip
    flags 5
    block data ZIP
open SPLIT1
  browse disk.002
  item joined
open SPLIT2
  browse disk2.002
  item joined2
open ZIP
  item in1
  item in2
)";

browse_dlg* open_browse_dialog()
{
    return qobject_cast<browse_dlg*>(QApplication::activeModalWidget());
}

// The row name of the disk in a browse dialog's explorer, its disk opened.
lvi* row_in(browse_dlg& dialog, const QString& name)
{
    auto* view = dialog.findChild<QTreeWidget*>();
    auto* disk = static_cast<lvi*>(view->topLevelItem(0));
    disk->setOpen(true);
    return child_named(disk, name);
}

void press(browse_dlg& dialog, const char* button)
{
    dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

} // namespace

class tst_browse : public explorer_fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answer_reaches_the_plugin_data();
    void answer_reaches_the_plugin();
    void explorer_in_the_dialog_works_while_the_outer_operation_waits();
    void nested_browse_opens_over_the_first_dialog();
    void form_without_placeholder_answers_nothing();

private:
    void enter(const QString& name);
    QString browse_answer() const;
};

void tst_browse::init()
{
    start();
    plugins_->add(QStringLiteral("split.so"), QString::fromLatin1(tree_description));
    QVERIFY(make_explorer());
    QVERIFY(show_window(640, 480));
}

void tst_browse::cleanup()
{
    finish();
}

void tst_browse::enter(const QString& name)
{
    auto* disk = static_cast<lvi*>(explorer_->view()->topLevelItem(0));
    disk->setOpen(true);
    emit explorer_->view()->itemDoubleClicked(child_named(disk, name), 0);
}

// What the plug-in got from its request, as the fixture logs it.
QString tst_browse::browse_answer() const
{
    const QStringList answers = plugins_->probe(QStringLiteral("split.so")).log().filter("browse ");
    return answers.isEmpty() ? QString() : answers.last();
}

void tst_browse::answer_reaches_the_plugin_data()
{
    QTest::addColumn<QString>("pick"); // "": nothing selected
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::newRow("picked and accepted") << "disk.002" << "ok_button" << "browse data=PART2";
    QTest::newRow("cancelled") << "disk.002" << "cancel_button" << "browse null";
    QTest::newRow("accepted with nothing picked") << "" << "ok_button" << "browse null";
}

// The dialog is captioned after the request, the progress dialog steps aside while it is up and
// comes back after it, and the plug-in gets the picked item's blocks or nothing.
void tst_browse::answer_reaches_the_plugin()
{
    QFETCH(QString, pick);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QString caption;
    bool progress_hidden = false;
    modal_answerer answerer;
    answerer.then([&] {
        browse_dlg* dialog = open_browse_dialog();
        if (!dialog)
            return false;
        caption = dialog->windowTitle();
        progress_hidden = !explorer_->progress_dialog()->isVisible();
        if (!pick.isEmpty())
            row_in(*dialog, pick)->setSelected(true);
        press(*dialog, qPrintable(button));
        return true;
    });
    enter(QStringLiteral("disk.001"));
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);

    QCOMPARE(caption, QString("Browse (disk.002)"));
    QVERIFY(progress_hidden);
    QCOMPARE(browse_answer(), answer);
}

// Entering an item in the dialog's tree runs while the operation that opened the dialog waits
// for its answer; its rows show before the dialog closes.
void tst_browse::explorer_in_the_dialog_works_while_the_outer_operation_waits()
{
    int entered_children = -1;
    modal_answerer answerer;
    answerer.then([&] {
        browse_dlg* dialog = open_browse_dialog();
        if (!dialog)
            return false;
        lvi* inner = row_in(*dialog, QStringLiteral("inner.zip"));
        emit dialog->findChild<QTreeWidget*>()->itemDoubleClicked(inner, 0);
        return true;
    });
    answerer.then([&] {
        browse_dlg* dialog = open_browse_dialog();
        if (!dialog)
            return false;
        lvi* inner = row_in(*dialog, QStringLiteral("inner.zip"));
        if (inner->childCount() == 0)
            return false;
        entered_children = inner->childCount();
        row_in(*dialog, QStringLiteral("disk.002"))->setSelected(true);
        press(*dialog, "ok_button");
        return true;
    });
    enter(QStringLiteral("disk.001"));
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);

    QCOMPARE(entered_children, 2);
    QCOMPARE(browse_answer(), QString("browse data=PART2"));
    QCOMPARE(child_named(explorer_->view()->topLevelItem(0), "disk.001")->childCount(), 1);
}

// A browse asked for by the first dialog's own explorer opens over that dialog (its parent is
// that explorer's tree); both answers reach their plug-in calls, the inner one first.
void tst_browse::nested_browse_opens_over_the_first_dialog()
{
    browse_dlg* first = nullptr;
    QWidget* second_parent = nullptr;
    modal_answerer answerer;
    answerer.then([&] {
        first = open_browse_dialog();
        if (!first)
            return false;
        emit first->findChild<QTreeWidget*>()->itemDoubleClicked(
            row_in(*first, QStringLiteral("disk2.001")), 0);
        return true;
    });
    answerer.then([&] {
        browse_dlg* second = open_browse_dialog();
        if (!second || second == first)
            return false;
        second_parent = second->parentWidget()->window();
        row_in(*second, QStringLiteral("disk2.002"))->setSelected(true);
        press(*second, "ok_button");
        return true;
    });
    answerer.then([&] {
        if (open_browse_dialog() != first)
            return false;
        lvi* entered = row_in(*first, QStringLiteral("disk2.001"));
        if (entered->childCount() == 0)
            return false;
        row_in(*first, QStringLiteral("disk.002"))->setSelected(true);
        press(*first, "ok_button");
        return true;
    });
    enter(QStringLiteral("disk.001"));
    QVERIFY(operation_ended(*explorer_));
    QCOMPARE(tree_faults(*explorer_), QString());
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);

    QVERIFY(second_parent == first);
    QCOMPARE(plugins_->probe(QStringLiteral("split.so")).log().filter("browse "),
             (QStringList{"browse data=PART22", "browse data=PART2"}));
}

void tst_browse::form_without_placeholder_answers_nothing()
{
    const QString form = QCoreApplication::applicationDirPath() + "/ui/qv_open.ui";
    QVERIFY(QFile::rename(form, form + ".away"));
    {
        QFile bare(form);
        QVERIFY(bare.open(QIODevice::WriteOnly));
        bare.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>qv_open</class><widget class="QWidget" name="qv_open"/></ui>
)");
    }
    enter(QStringLiteral("disk.001"));
    const bool ended = operation_ended(*explorer_);
    QFile::remove(form);
    QVERIFY(QFile::rename(form + ".away", form));

    QVERIFY(ended);
    QCOMPARE(browse_answer(), QString("browse null"));
    // No box, but the log says why: in words, and with the failure for the verbose log.
    QVERIFY2(sink_.text().contains("The window to choose a file could not be shown: its form "
                                   "could not be loaded.\n"),
             qPrintable(sink_.text()));
    QVERIFY2(sink_.text().contains("widg_by_nm"), qPrintable(sink_.text()));
}

QTEST_MAIN(tst_browse)
#include "tst_browse.moc"
