/*
 * Checks the conversion of RFC 3339 texts to UTC times by parse_rfc3339, and of such times to cell
 * text by display_text and cell_format. Qt Test runs each test slot once per row of the slot with
 * the same name plus "_data". A text has one of three outcomes, each with its own pair of slots: a
 * UTC time, a std::invalid_argument with a fixed message, or a null QDateTime. The display tests
 * change TZ and the C library's zone, which the whole process shares, so each of them restores
 * both through saved_zone.
 */
#include "qv/widget/rows/timestamps.h"

#include <QtTest>

#include <ctime>
#include <stdexcept>

class tst_timestamps : public QObject {
    Q_OBJECT

private slots:
    void parses_accepted_forms_data();
    void parses_accepted_forms();
    void rejects_malformed_texts_data();
    void rejects_malformed_texts();
    void out_of_range_numbers_give_null_data();
    void out_of_range_numbers_give_null();
    void display_uses_standard_time_data();
    void display_uses_standard_time();
    void display_reads_the_zone_once();
    void display_has_a_four_digit_year_and_seconds_data();
    void display_has_a_four_digit_year_and_seconds();
    void display_of_invalid_time_is_empty();
};

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// The message of the std::invalid_argument that parse_rfc3339 throws, or "" when it accepts.
QString rejection(const QByteArray& text)
{
    // Only std::invalid_argument is turned into text; an exception of another type leaves the
    // helper and is not taken for a rejection.
    try {
        parse_rfc3339(text.constData());
    } catch (const std::invalid_argument& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// TZ as it was, and the C library's zone with it, once the test is done.
class saved_zone {
public:
    saved_zone() : value_(qgetenv("TZ")), was_set_(qEnvironmentVariableIsSet("TZ")) {}
    ~saved_zone()
    {
        if (was_set_)
            qputenv("TZ", value_);
        else
            qunsetenv("TZ");
        // Must follow the restored variable: tzset() reads TZ at the moment of the call.
        tzset();
    }

private:
    QByteArray value_;
    // qgetenv gives an empty array both for an unset and for an empty TZ; the flag tells them
    // apart, so that an unset variable is removed again and not set to "".
    bool was_set_;
};

// The expected digits come in as a UTC time, so no further zone shift is applied here. Using the
// system locale and cell_format keeps the comparison independent of the machine's locale.
QString cell_text(const QDateTime& shown)
{
    return QLocale::system().toString(shown, cell_format(QLocale::system()));
}

} // namespace

void tst_timestamps::parses_accepted_forms_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("Z") << QByteArray("2010-05-17T10:20:30Z") << utc(2010, 5, 17, 10, 20, 30);
    // An east offset is subtracted, 10:20 - 2:00 = 08:20, and the two fraction digits are
    // hundredths: .25 is 250 ms.
    QTest::newRow("fraction, east offset")
        << QByteArray("2010-05-17T10:20:30.25+02:00") << utc(2010, 5, 17, 8, 20, 30, 250);
    // A west offset is added, minutes included: 10:20 + 5:30 = 15:50.
    QTest::newRow("west offset with minutes")
        << QByteArray("2010-05-17T10:20:30-05:30") << utc(2010, 5, 17, 15, 50, 30);
    QTest::newRow("fraction 00, Z") << QByteArray("2010-05-17T10:20:30.00Z")
                                    << utc(2010, 5, 17, 10, 20, 30);
    QTest::newRow("fraction 99") << QByteArray("2010-05-17T10:20:30.99Z")
                                 << utc(2010, 5, 17, 10, 20, 30, 990);
    // 23:30 + 1:00 carries through day, month and year to 00:30 on 1 January 2011.
    QTest::newRow("offset crosses the year")
        << QByteArray("2010-12-31T23:30:00-01:00") << utc(2011, 1, 1, 0, 30, 0);
}

void tst_timestamps::parses_accepted_forms()
{
    QFETCH(QByteArray, text);
    QFETCH(QDateTime, expected);

    const QDateTime parsed = parse_rfc3339(text.constData());
    QCOMPARE(parsed, expected);
    // QDateTime compares instants, so the comparison above would also accept the same moment in
    // another time spec.
    QCOMPARE(parsed.timeSpec(), Qt::UTC);
}

void tst_timestamps::rejects_malformed_texts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    const QString form = "time is not RFC3339 compliant";
    const QString fields = "cannot parse time using sscanf";
    const QString secfrac = "cannot parse secfrac";
    const QString offset = "cannot parse time offset using sscanf";

    QTest::newRow("empty") << QByteArray("") << form;
    QTest::newRow("no zone (19 characters)") << QByteArray("2010-05-17T10:20:30") << form;
    QTest::newRow("lower-case t") << QByteArray("2010-05-17t10:20:30Z") << form;
    QTest::newRow("lower-case z") << QByteArray("2010-05-17T10:20:30z") << form;
    QTest::newRow("blank after Z") << QByteArray("2010-05-17T10:20:30Z ") << form;
    QTest::newRow("separator missing") << QByteArray("2010/05-17T10:20:30Z") << form;
    QTest::newRow("other designator") << QByteArray("2010-05-17T10:20:30X") << form;
    QTest::newRow("one-digit offset hour") << QByteArray("2010-05-17T10:20:30+2:00") << form;
    QTest::newRow("offset too long") << QByteArray("2010-05-17T10:20:30+02:000") << form;
    QTest::newRow("fraction without zone") << QByteArray("2010-05-17T10:20:30.25") << form;

    QTest::newRow("letter in a field") << QByteArray("2010-0x-17T10:20:30Z") << fields;
    // Reading a number with sscanf stops at the first non-digit, so "3x" would pass as 3 if only
    // the conversion were checked.
    QTest::newRow("junk after a field's digit") << QByteArray("2010-05-17T10:20:3xZ") << fields;
    // sscanf's integer conversions accept a sign and skip leading blanks; this row and the next
    // require plain digits all the same.
    QTest::newRow("sign in a field") << QByteArray("2010-+5-17T10:20:30Z") << fields;
    QTest::newRow("blank in a field") << QByteArray("2010-05-17T 1:20:30Z") << fields;

    // The fraction is exactly two digits here, narrower than RFC 3339, which allows one or more.
    QTest::newRow("three fraction digits") << QByteArray("2010-05-17T10:20:30.123Z") << secfrac;
    QTest::newRow("one fraction digit") << QByteArray("2010-05-17T10:20:30.5Z") << secfrac;
    QTest::newRow("dot at the end") << QByteArray("2010-05-17T10:20:30.") << secfrac;
    QTest::newRow("signed fraction") << QByteArray("2010-05-17T10:20:30.+5Z") << secfrac;
    QTest::newRow("blank in fraction") << QByteArray("2010-05-17T10:20:30. 5Z") << secfrac;

    QTest::newRow("offset without colon") << QByteArray("2010-05-17T10:20:30+0200") << offset;
    QTest::newRow("offset not a number") << QByteArray("2010-05-17T10:20:30+ab:cd") << offset;
    QTest::newRow("signed offset minutes") << QByteArray("2010-05-17T10:20:30+02:-1") << offset;
}

void tst_timestamps::rejects_malformed_texts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);

    QCOMPARE(rejection(text), message);
}

void tst_timestamps::out_of_range_numbers_give_null_data()
{
    QTest::addColumn<QByteArray>("text");

    // These texts have the right form, so nothing is thrown; their numbers just name no date or
    // time that Qt can hold.
    QTest::newRow("month 13") << QByteArray("2010-13-17T10:20:30Z");
    QTest::newRow("30 February") << QByteArray("2010-02-30T10:20:30Z");
    QTest::newRow("second 60") << QByteArray("2010-05-17T10:20:60Z");
    // With the offset applied this would be 23:00 UTC on the same day, but the hour as written is
    // already out of range.
    QTest::newRow("hour 24 with offset") << QByteArray("2010-05-17T24:00:00+01:00");
    QTest::newRow("year 0") << QByteArray("0000-01-01T00:00:00Z");
}

void tst_timestamps::out_of_range_numbers_give_null()
{
    QFETCH(QByteArray, text);

    const QDateTime parsed = parse_rfc3339(text.constData());
    // Both date and time must be null. This matters for the bad times: QDateTime replaces an
    // invalid time beside a valid date by midnight, which would pass as a real time.
    QVERIFY(parsed.isNull());
    QVERIFY(!parsed.isValid());
    // Sorted with the rows that have no time: before every valid time.
    QVERIFY(parsed < utc(1970, 1, 1, 0, 0, 0));
}

void tst_timestamps::display_uses_standard_time_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QDateTime>("shown");

    // Central Europe: one hour east of UTC, two in summer; the cell stays one hour east.
    QTest::newRow("summer") << utc(2010, 7, 1, 12, 0, 0) << utc(2010, 7, 1, 13, 0, 0);
    QTest::newRow("winter") << utc(2010, 1, 15, 12, 0, 0) << utc(2010, 1, 15, 13, 0, 0);
    // 23:30 UTC is 00:30 in standard time, so the date shown moves on as well.
    QTest::newRow("across midnight") << utc(2010, 7, 1, 23, 30, 0) << utc(2010, 7, 2, 0, 30, 0);
}

void tst_timestamps::display_uses_standard_time()
{
    QFETCH(QDateTime, time);
    QFETCH(QDateTime, shown);

    // Made before TZ changes, so that it holds the old value; its destructor also runs when a
    // failing QCOMPARE returns early.
    const saved_zone saved;
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCOMPARE(display_text(time), cell_text(shown));
}

// Each shown row asks for its text: the zone is not looked up again for each, so a TZ changed
// without tzset() is not seen yet.
void tst_timestamps::display_reads_the_zone_once()
{
    const QDateTime time = utc(2010, 1, 15, 12, 0, 0);
    // Taken while the original zone is in effect, as the reference for the call after TZ has
    // changed.
    const QString before = display_text(time);
    const saved_zone saved;
    qputenv("TZ", "Asia/Kathmandu");
    QCOMPARE(display_text(time), before);
    tzset();
    // After tzset() the new zone counts: Kathmandu is 5:45 east, so 12:00 UTC shows as 17:45.
    QCOMPARE(display_text(time), cell_text(utc(2010, 1, 15, 17, 45, 0)));
}

void tst_timestamps::display_has_a_four_digit_year_and_seconds_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("German") << "de_DE" << "22.12.2026 17:03:40";
    QTest::newRow("British English") << "en_GB" << "22/12/2026 17:03:40";
    QTest::newRow("C") << "C" << "22 Dec 2026 17:03:40";
}

void tst_timestamps::display_has_a_four_digit_year_and_seconds()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    const QLocale chosen(locale);
    // Formats directly with the chosen locale instead of through display_text, so neither the
    // system locale nor the zone affects the result.
    QCOMPARE(chosen.toString(utc(2026, 12, 22, 17, 3, 40), cell_format(chosen)), shown);
}

void tst_timestamps::display_of_invalid_time_is_empty()
{
    QVERIFY(display_text(QDateTime()).isEmpty());
    // A text with an out-of-range month thus ends as an empty cell, just like a missing time.
    QVERIFY(display_text(parse_rfc3339("2010-13-17T10:20:30Z")).isEmpty());
}

// No application object is created; these tests need no event loop or widgets.
QTEST_APPLESS_MAIN(tst_timestamps)
#include "tst_timestamps.moc"
