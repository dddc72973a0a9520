#include "qv/widget/rows/extent_index.h"

#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <random>

// The index only stores row pointers; these stand-ins are never dereferenced.
namespace {
lvi* const row_a = reinterpret_cast<lvi*>(0x1000);
lvi* const row_b = reinterpret_cast<lvi*>(0x2000);
lvi* const row_c = reinterpret_cast<lvi*>(0x3000);
lvi* const no_row = nullptr;
constexpr std::uint64_t max_offset = std::numeric_limits<std::uint64_t>::max();

// Data tables cannot hold pointers to an incomplete type: rows go by their number here.
lvi* const rows[] = {no_row, row_a, row_b, row_c};
enum { none, a, b, c };
} // namespace

class tst_extent_index : public QObject {
    Q_OBJECT

private slots:
    void finds_the_range_that_starts_last_data();
    void finds_the_range_that_starts_last();
    void unknown_space_finds_nothing();
    void shared_ranges_stay_while_a_row_holds_them();
    void spaces_are_separate();
    void zero_length_is_not_entered_and_disturbs_nothing();
    void range_past_the_end_is_clamped();
    void spaces_are_listed_in_number_order_while_they_hold_ranges();
    void agrees_with_a_plain_map_over_a_long_run();
};

void tst_extent_index::finds_the_range_that_starts_last_data()
{
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<int>("expected");

    // A range (1000, 9000) with (2000, 10) nested in it; (20000, 5) further on.
    QTest::newRow("before every range") << quint64(999) << int(none);
    QTest::newRow("start of the outer range") << quint64(1000) << int(a);
    QTest::newRow("inside the outer only") << quint64(1500) << int(a);
    QTest::newRow("start of the inner range") << quint64(2000) << int(b);
    QTest::newRow("inside the inner range") << quint64(2005) << int(b);
    QTest::newRow("inner range's end") << quint64(2010) << int(none);
    QTest::newRow("outer range after the inner") << quint64(2500) << int(none);
    QTest::newRow("last byte of the last range") << quint64(20004) << int(c);
    QTest::newRow("end of the last range") << quint64(20005) << int(none);
}

void tst_extent_index::finds_the_range_that_starts_last()
{
    QFETCH(quint64, offset);
    QFETCH(int, expected);

    extent_index index;
    index.add(0, 1000, 9000, row_a);
    index.add(0, 2000, 10, row_b);
    index.add(0, 20000, 5, row_c);
    QCOMPARE(index.find(0, offset), rows[expected]);
}

void tst_extent_index::unknown_space_finds_nothing()
{
    extent_index index;
    QCOMPARE(index.find(0, 0), no_row);
    index.add(1, 0, 100, row_a);
    QCOMPARE(index.find(2, 50), no_row);
    // A space emptied by remove behaves like one never used.
    index.remove(1, 0, 100, row_a);
    QCOMPARE(index.find(1, 50), no_row);
}

// Rows that share a range (a file listed in two folders): the first one found, the other taking
// over when it goes, in whichever order they go.
void tst_extent_index::shared_ranges_stay_while_a_row_holds_them()
{
    for (const bool first_goes_first : {true, false}) {
        extent_index index;
        index.add(0, 100, 50, row_a);
        index.add(0, 100, 50, row_b);
        QCOMPARE(index.find(0, 120), row_a);
        index.remove(0, 100, 50, row_c); // a row without the range removes nothing
        QCOMPARE(index.find(0, 120), row_a);

        index.remove(0, 100, 50, first_goes_first ? row_a : row_b);
        QCOMPARE(index.find(0, 120), first_goes_first ? row_b : row_a);
        index.remove(0, 100, 50, first_goes_first ? row_b : row_a);
        QCOMPARE(index.find(0, 120), no_row);
        QVERIFY(index.spaces().empty());
    }

    // The same start with another length is another entry.
    extent_index index;
    index.add(0, 100, 50, row_a);
    index.add(0, 100, 80, row_b);
    index.remove(0, 100, 50, row_a);
    QCOMPARE(index.find(0, 120), row_b);
}

void tst_extent_index::spaces_are_separate()
{
    extent_index index;
    index.add(0, 100, 50, row_a);
    index.add(1, 100, 50, row_b);
    QCOMPARE(index.find(0, 120), row_a);
    QCOMPARE(index.find(1, 120), row_b);

    index.remove(0, 100, 50, row_a);
    QCOMPARE(index.find(0, 120), no_row);
    QCOMPARE(index.find(1, 120), row_b);
}

void tst_extent_index::zero_length_is_not_entered_and_disturbs_nothing()
{
    extent_index index;
    index.add(0, 1000, 9000, row_a);
    index.add(0, 1500, 0, row_b); // inside the range: must not hide it
    index.add(0, 1000, 0, row_c); // at the range's start: must not take its place
    QCOMPARE(index.find(0, 1000), row_a);
    QCOMPARE(index.find(0, 1500), row_a);
    QCOMPARE(index.find(0, 1600), row_a);

    index.remove(0, 1500, 0, row_b);
    index.remove(0, 1000, 0, row_c);
    QCOMPARE(index.find(0, 1000), row_a);
    QCOMPARE(index.find(0, 1500), row_a);

    index.add(1, 0, 0, row_b);
    QCOMPARE(index.find(1, 0), no_row);
}

void tst_extent_index::range_past_the_end_is_clamped()
{
    extent_index index;
    // start + length passes 2^64: the range ends at the last offset instead of wrapping to a
    // range that would hold nothing or start over at 0.
    index.add(0, max_offset - 10, 100, row_a);
    QCOMPARE(index.find(0, max_offset - 10), row_a);
    QCOMPARE(index.find(0, max_offset - 1), row_a);
    QCOMPARE(index.find(0, 5), no_row);

    // Removing with the same unclamped length finds the clamped entry.
    index.remove(0, max_offset - 10, 100, row_a);
    QCOMPARE(index.find(0, max_offset - 1), no_row);

    // A range at the very last offset holds no offset: like an empty range, it is not entered.
    index.add(0, max_offset, 5, row_b);
    QCOMPARE(index.find(0, max_offset), no_row);
}

// Each space with the row of the range that starts first; a space goes with its last range, and a
// range of length zero makes no space.
void tst_extent_index::spaces_are_listed_in_number_order_while_they_hold_ranges()
{
    const auto listed = [](const extent_index& index) {
        QList<QPair<std::uint32_t, lvi*>> spaces;
        for (const extent_index::space_entry& entry : index.spaces())
            spaces.append({entry.number, entry.row});
        return spaces;
    };
    extent_index index;
    QVERIFY(index.spaces().empty());
    index.add(9, 500, 10, row_a);
    index.add(2, 300, 10, row_b);
    index.add(9, 100, 10, row_c);
    index.add(5, 100, 0, row_a);
    const QList<QPair<std::uint32_t, lvi*>> both{{2, row_b}, {9, row_c}};
    QCOMPARE(listed(index), both);

    index.remove(9, 100, 10, row_c);
    const QList<QPair<std::uint32_t, lvi*>> first_gone{{2, row_b}, {9, row_a}};
    QCOMPARE(listed(index), first_gone);
    index.remove(2, 300, 10, row_b);
    const QList<QPair<std::uint32_t, lvi*>> one_left{{9, row_a}};
    QCOMPARE(listed(index), one_left);
}

// Entries, removals and look-ups in a long mixed run, with many keys entered twice, against a
// plain multimap of the same rules: a removal takes the removing row's entry, a look-up finds the
// range that starts last at or before the offset, and of its rows the first entered.
void tst_extent_index::agrees_with_a_plain_map_over_a_long_run()
{
    using key = std::pair<std::uint64_t, std::uint64_t>;
    std::multimap<key, lvi*> model;
    const auto model_find = [&model](std::uint64_t offset) -> lvi* {
        const auto after = model.upper_bound({offset, max_offset});
        if (after == model.begin())
            return nullptr;
        const auto& [range, row] = *model.lower_bound(std::prev(after)->first);
        return offset - range.first < range.second ? row : nullptr;
    };
    const auto model_remove = [&model](const key& range, lvi* row) {
        const auto [first, end] = model.equal_range(range);
        const auto found = std::find_if(first, end, [row](const auto& at) { return at.second == row; });
        if (found != end)
            model.erase(found);
    };
    extent_index index;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const key range{random() % 200 * 10, random() % 3 * 10 + 10};
        switch (random() % 5) {
        case 0:
        case 1:
        case 2: {
            lvi* const row = rows[1 + random() % 3];
            index.add(0, range.first, range.second, row);
            model.emplace(range, row);
            break;
        }
        case 3: {
            lvi* const row = rows[1 + random() % 3];
            index.remove(0, range.first, range.second, row);
            model_remove(range, row);
            break;
        }
        default: {
            const std::uint64_t offset = random() % 2100;
            QCOMPARE(index.find(0, offset), model_find(offset));
        }
        }
    }
    QCOMPARE(index.entries().size(), model.size());
    QCOMPARE(index.spaces().empty(), model.empty());
}

QTEST_APPLESS_MAIN(tst_extent_index)
#include "tst_extent_index.moc"
