// The texts of the details pane: what a preview shows of a file's start, and how a row's size,
// time and storage ranges are written.
#include "details_text.h"
#include "preview_text.h"

#include <QtTest>

#include <ctime>

// Pins the exact wording of the details pane's texts by calling is_text, hex_dump and the
// details_text functions directly, with no window. Qt Test runs a slot that has a partner ending
// in _data once for each row that partner adds, and the slot fetches the columns by name. The zone
// rows change TZ for the whole process, so cleanup, which runs after each of them, puts back the
// value read at construction. The locale is set once, before the first test, because the expected
// numbers use English digit grouping.
class tst_details_parts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void text_or_binary_data();
    void text_or_binary();
    void hex_dumps_data();
    void hex_dumps();
    void times_with_their_zone_data();
    void times_with_their_zone();
    void sizes_and_ranges();
    void marks();

private:
    QByteArray saved_zone_ = qgetenv("TZ");
};

void tst_details_parts::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_details_parts::cleanup()
{
    // An unset variable reads as a null array, a set but empty one as an empty array that is not
    // null. The two mean different zones to the C library, so the test is for null, not for empty.
    if (saved_zone_.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved_zone_);
    // Changing TZ alone is not enough: the C library keeps the zone it last read until tzset reads
    // the variable again.
    tzset();
}

void tst_details_parts::text_or_binary_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("text");
    QTest::newRow("ASCII") << QByteArray("two\nlines\n") << false << true;
    // The literal is split before the e because a hex escape takes every hex digit that follows,
    // and e is one.
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac") << false << true;
    // The length is given because the constructor would otherwise stop at the NUL and leave plain
    // ASCII.
    QTest::newRow("a NUL") << QByteArray("text\0more", 9) << false << false;
    QTest::newRow("Latin-1") << QByteArray("Gr\xf6\xdf" "e") << false << false;
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n") << false << false;
    // The preview's end may cut a character in two; the file's own end may not.
    QTest::newRow("a character cut by the preview") << QByteArray("euro \xe2\x82") << true << true;
    // The same bytes as in the row above: e2 announces three bytes and only two are there. The cut
    // flag alone turns the answer from text to binary.
    QTest::newRow("a character cut at the file's end") << QByteArray("euro \xe2\x82") << false
                                                       << false;
    // A cut excuses only an unfinished last character. 82 has no lead byte before it, so more data
    // could not complete it.
    QTest::newRow("a stray continuation byte, cut") << QByteArray("a\x82") << true << false;
    QTest::newRow("empty") << QByteArray() << false << true;
}

void tst_details_parts::text_or_binary()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, cut);
    QFETCH(bool, text);
    QCOMPARE(is_text(data, cut), text);
}

void tst_details_parts::hex_dumps_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("dump");
    // A row holds eight bytes. A shorter one is padded to the same width, so the bars line up, and
    // the line feed shows as a dot.
    QTest::newRow("a short line") << QByteArray("Hello\n")
                                  << "00000000  48 65 6c 6c 6f 0a        |Hello.|";
    // 18 bytes make rows of 8, 8 and 2, with offsets in hex, so the third starts at 00000010.
    QTest::newRow("three lines") << QByteArray("01234567abcdefgh\x00\xff", 18)
                                 << "00000000  30 31 32 33 34 35 36 37  |01234567|\n"
                                    "00000008  61 62 63 64 65 66 67 68  |abcdefgh|\n"
                                    "00000010  00 ff                    |..|";
    QTest::newRow("nothing") << QByteArray() << "";
}

void tst_details_parts::hex_dumps()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, dump);
    QCOMPARE(hex_dump(data), dump);
}

void tst_details_parts::times_with_their_zone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<QString>("text");
    const QDateTime summer(QDate(2021, 7, 4), QTime(5, 6, 7), Qt::UTC);
    // The 250 ms must appear as .250, while the summer time, with no fraction, gets none.
    const QDateTime winter(QDate(2021, 1, 4), QTime(5, 6, 7, 250), Qt::UTC);
    QTest::newRow("UTC") << QByteArray("UTC") << summer << "2021-07-04 05:06:07 UTC+00:00";
    QTest::newRow("Berlin, summer time")
        << QByteArray("Europe/Berlin") << summer << "2021-07-04 07:06:07 CEST (UTC+02:00)";
    QTest::newRow("Berlin, winter, milliseconds")
        << QByteArray("Europe/Berlin") << winter << "2021-01-04 06:06:07.250 CET (UTC+01:00)";
    // 05:06:07 less 2:30 is 02:36:07, so the offset's minutes have to count too.
    QTest::newRow("half an hour west")
        << QByteArray("America/St_Johns") << summer << "2021-07-04 02:36:07 NDT (UTC-02:30)";
    // An invalid time gives an empty text.
    QTest::newRow("none") << QByteArray("UTC") << QDateTime() << "";
}

void tst_details_parts::times_with_their_zone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, utc);
    QFETCH(QString, text);
    qputenv("TZ", zone);
    tzset();
    QCOMPARE(details_text::time(utc), text);
}

void tst_details_parts::sizes_and_ranges()
{
    QCOMPARE(details_text::size(qv::no_size), QString());
    QCOMPARE(details_text::size(1), QString("1 byte"));
    QCOMPARE(details_text::size(12345), QString("12,345 bytes"));
    const QList<qv::storage_extent> extents{{2, 1048576, 4096}, {2, 0x2000, 512}, {3, 0, 1}};
    QCOMPARE(details_text::extents(extents, 5),
             QString("space 2: offset 1,048,576 (0x100000), 4,096 bytes\n"
                     "space 2: offset 8,192 (0x2000), 512 bytes\n"
                     "space 3: offset 0 (0x0), 1 byte"));
    // With a limit of 1, one of the three ranges is written and the other two are only counted.
    QCOMPARE(details_text::extents(extents, 1),
             QString("space 2: offset 1,048,576 (0x100000), 4,096 bytes\nand 2 more"));
    QCOMPARE(details_text::extents({}, 5), QString());
}

void tst_details_parts::marks()
{
    qv::row_details row{};
    QCOMPARE(details_text::marks(row), QString());
    row.deleted = true;
    row.link = true;
    QCOMPARE(details_text::marks(row), QString("Deleted, Link"));
    row.damage = "The archive is damaged: a.bin ends before its size";
    QCOMPARE(details_text::marks(row),
             QString("Deleted, Link, Damaged: The archive is damaged: a.bin ends before its size"));
    // Deleted, link and damage are still set here, and the kind is Folder all the same.
    row.folder = true;
    QCOMPARE(details_text::kind(row), QString("Folder"));
}

QTEST_MAIN(tst_details_parts)
#include "tst_details_parts.moc"
