// The host's own parts: reading positions and the command line, and the log pane joining the
// explorer's trace pieces into lines.
#include "command_line.h"
#include "log_pane.h"
#include "path_dialog.h"
#include "position.h"
#include "position_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <QPlainTextEdit>
#include <QtTest>

#include <thread>

Q_DECLARE_METATYPE(std::optional<position>)

class tst_host_parts : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void command_lines_data();
    void command_lines();
    void bad_command_lines_data();
    void bad_command_lines();
    void position_dialog_takes_only_positions();
    void path_dialog_needs_a_path();
    void log_pane_joins_pieces_into_lines();
    void log_pane_takes_pieces_from_other_threads();
};

namespace {

std::optional<position> at(unsigned int space, unsigned long long offset)
{
    return position{space, offset};
}

QPushButton* ok_button(const QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// The dialog's line edits in the order of the form.
QList<QLineEdit*> fields(const QDialog& dialog)
{
    return dialog.findChildren<QLineEdit*>();
}

void retype(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace

void tst_host_parts::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<position>>("expected");

    QTest::newRow("decimal") << "3:4096" << at(3, 4096);
    QTest::newRow("hexadecimal") << "0x10:0X1f" << at(16, 31);
    QTest::newRow("leading zero is decimal") << "010:0010" << at(10, 10);
    QTest::newRow("blanks around parts") << " 1 : 2 " << at(1, 2);
    QTest::newRow("largest") << "4294967295:18446744073709551615"
                             << at(4294967295u, 18446744073709551615ull);
    QTest::newRow("largest hexadecimal") << "0xffffffff:0xffffffffffffffff"
                                         << at(4294967295u, 18446744073709551615ull);
    QTest::newRow("space too large") << "4294967296:0" << std::optional<position>();
    QTest::newRow("offset too large") << "0:18446744073709551616" << std::optional<position>();
    QTest::newRow("negative") << "-1:0" << std::optional<position>();
    QTest::newRow("plus sign") << "1:+2" << std::optional<position>();
    QTest::newRow("bare 0x") << "0x:1" << std::optional<position>();
    QTest::newRow("hex digits without 0x") << "1:ff" << std::optional<position>();
    QTest::newRow("blank after 0x") << "0x 1:1" << std::optional<position>();
    QTest::newRow("no offset") << "1" << std::optional<position>();
    QTest::newRow("empty offset") << "1:" << std::optional<position>();
    QTest::newRow("three parts") << "1:2:3" << std::optional<position>();
}

void tst_host_parts::positions()
{
    QFETCH(QString, text);
    QFETCH(std::optional<position>, expected);

    const std::optional<position> parsed = parse_position(text);
    QCOMPARE(parsed.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(parsed->space, expected->space);
        QCOMPARE(parsed->offset, expected->offset);
    }
}

void tst_host_parts::command_lines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("jump");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("verbose");

    QTest::newRow("nothing") << QStringList{} << QString() << false << false << false;
    QTest::newRow("everything")
        << QStringList{"--jump", "/a b", "--enter", "--select", "0x1:2", "--verbose"} << "/a b"
        << true << true << true;
    QTest::newRow("empty path is a path") << QStringList{"--jump", ""} << "" << false << false
                                          << false;
}

void tst_host_parts::command_lines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, jump);
    QFETCH(bool, enter);
    QFETCH(bool, select);
    QFETCH(bool, verbose);

    QString error;
    const std::optional<command_line> options =
        parse_command_line(QStringList{"quarvel"} + arguments, &error);
    QVERIFY2(options, qPrintable(error));
    QCOMPARE(options->jump.has_value(), !jump.isNull());
    if (options->jump)
        QCOMPARE(*options->jump, jump);
    QCOMPARE(options->enter, enter);
    QCOMPARE(options->select.has_value(), select);
    QCOMPARE(options->verbose, verbose);
}

void tst_host_parts::bad_command_lines_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("enter without jump") << QStringList{"--enter"};
    QTest::newRow("bad position") << QStringList{"--select", "1:x"};
    QTest::newRow("jump without path") << QStringList{"--jump"};
    QTest::newRow("unknown option") << QStringList{"--jmup", "/"};
}

void tst_host_parts::bad_command_lines()
{
    QFETCH(QStringList, arguments);

    QString error;
    QVERIFY(!parse_command_line(QStringList{"quarvel"} + arguments, &error));
    QVERIFY(!error.isEmpty());
}

void tst_host_parts::position_dialog_takes_only_positions()
{
    position_dialog dialog(position{2, 512}, nullptr);
    const QList<QLineEdit*> edits = fields(dialog);
    QCOMPARE(edits.size(), 2);
    QCOMPARE(edits[0]->text(), QString("2"));
    QCOMPARE(edits[1]->text(), QString("512"));

    retype(edits[1], "0x1g");
    QVERIFY(!ok_button(dialog)->isEnabled());
    retype(edits[1], "0x1f");
    QVERIFY(ok_button(dialog)->isEnabled());
    retype(edits[0], "4294967296");
    QVERIFY(!ok_button(dialog)->isEnabled());
    retype(edits[0], "7");
    QVERIFY(ok_button(dialog)->isEnabled());
    QCOMPARE(dialog.value().space, 7u);
    QCOMPARE(dialog.value().offset, 31ull);
}

void tst_host_parts::path_dialog_needs_a_path()
{
    path_dialog dialog(QString(), true, "/base", nullptr);
    QVERIFY(!ok_button(dialog)->isEnabled());
    QTest::keyClicks(fields(dialog)[0], "/usr/share");
    QVERIFY(ok_button(dialog)->isEnabled());
    QCOMPARE(dialog.path(), QString("/usr/share"));
    QVERIFY(dialog.enter());
    dialog.findChild<QCheckBox*>()->click();
    QVERIFY(!dialog.enter());
}

void tst_host_parts::log_pane_joins_pieces_into_lines()
{
    log_pane pane(false, nullptr);
    for (const char* piece : {"plugin: ", "first\n", "sec", "ond\nthird\n", "caf\xc3", "\xa9\n", "open"})
        pane.trace(piece);
    QCOMPARE(pane.text(), QString::fromUtf8("plugin: first\nsecond\nthird\ncaf\xc3\xa9\nopen"));

    auto* view = pane.findChild<QPlainTextEdit*>();
    QVERIFY(view);
    QVERIFY(view->isReadOnly());
    QCOMPARE(view->blockCount(), 4); // the unfinished line is not shown yet
}

void tst_host_parts::log_pane_takes_pieces_from_other_threads()
{
    log_pane pane(false, nullptr);
    std::thread worker([&pane] { pane.trace("from the worker\n"); });
    worker.join();
    QTRY_COMPARE(pane.text(), QString("from the worker"));
}

QTEST_MAIN(tst_host_parts)
#include "tst_host_parts.moc"
