// Offsets at the edges of the byte windows: the first and last byte of a segment, reads across
// two and three segments, reads past the end, and a window that ends where the image ends.
#include "segment_source.h"
#include "range_rwb.h"
#include "tsk_image.h"

#include "plugin_stubs.h"

#include <QtTest>

#include <numeric>
#include <string>
#include <vector>

namespace {

// A segment whose bytes are its offsets in the whole image, modulo 251, so that a read that
// lands in the wrong place shows it.
class memory_segment final : public qv::rwb {
public:
    memory_segment(unsigned long long start, unsigned long long size) : start_(start), size_(size) {}
    const char* name() override { return "segment"; }
    void prepare(int) override {}
    bool read(unsigned long long offset, void* buffer, unsigned int count) override
    {
        // Testing offset first keeps size_ - offset from wrapping, and comparing count with that
        // remainder avoids a sum that could overflow. An offset equal to size_ passes with a count
        // of zero.
        if (offset > size_ || count > size_ - offset)
            return false;
        auto* out = static_cast<unsigned char*>(buffer);
        for (unsigned int i = 0; i < count; ++i)
            out[i] = pattern(start_ + offset + i);
        return true;
    }
    unsigned long long size() override { return size_; }
    // The object frees itself, so it must be created with new, as segmented() does.
    void destroy() override { delete this; }

    // The value repeats every 251 bytes, so a read misplaced by a multiple of 251 goes unnoticed,
    // while a slip of 512 shows, since 512 % 251 is 10.
    static unsigned char pattern(unsigned long long at) { return static_cast<unsigned char>(at % 251); }

private:
    unsigned long long start_;
    unsigned long long size_;
};

// Segments of the given sizes, one after another.
std::shared_ptr<const byte_source> segmented(const std::vector<unsigned long long>& sizes)
{
    std::vector<qv::destroyable_ptr<qv::rwb>> segments;
    unsigned long long start = 0;
    for (const unsigned long long size : sizes) {
        segments.emplace_back(new memory_segment(start, size));
        // Sizes 1000, 500, 2000 give starts 0, 1000, 1500, so the pattern runs on across the
        // joins.
        start += size;
    }
    return std::make_shared<const segment_source>(std::move(segments));
}

// from is the image offset of bytes[0]. The cast matters where char is signed: 200 would otherwise
// compare as -56. An empty vector passes.
bool holds_pattern(const std::vector<char>& bytes, unsigned long long from)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != memory_segment::pattern(from + i))
            return false;
    return true;
}

using sizes = std::vector<unsigned long long>;

} // namespace

class tst_byte_windows : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs each _data slot with the slot of the same name and runs that one once per row.
    void split_read_data();
    void split_read();
    void window_read_data();
    void window_read();
};

void tst_byte_windows::split_read_data()
{
    QTest::addColumn<sizes>("segments");
    QTest::addColumn<unsigned long long>("offset");
    QTest::addColumn<unsigned long long>("count");
    QTest::addColumn<bool>("readable");

    // The segments cover offsets 0-999, 1000-1499 and 1500-3499.
    const sizes three{1000, 500, 2000};
    QTest::newRow("first byte of the first segment") << three << 0ull << 1ull << true;
    QTest::newRow("last byte of the first segment") << three << 999ull << 1ull << true;
    QTest::newRow("first byte of the second segment") << three << 1000ull << 1ull << true;
    QTest::newRow("last byte of the second segment") << three << 1499ull << 1ull << true;
    QTest::newRow("across two segments") << three << 998ull << 4ull << true;
    // One byte from the first segment, the 500 of the second and one from the third make 502.
    QTest::newRow("across three segments") << three << 999ull << 502ull << true;
    QTest::newRow("the whole image") << three << 0ull << 3500ull << true;
    QTest::newRow("last byte of the image") << three << 3499ull << 1ull << true;
    QTest::newRow("nothing at the end") << three << 3500ull << 0ull << true;
    QTest::newRow("one byte past the end") << three << 3499ull << 2ull << false;
    QTest::newRow("starting past the end") << three << 3501ull << 0ull << false;
    // 10 + ~0ull wraps to 9, so a bounds check on the plain sum would let this through.
    QTest::newRow("a count that wraps the offset") << three << 10ull << ~0ull << false;
    QTest::newRow("an empty segment passed over") << sizes{1000, 0, 500} << 999ull << 2ull << true;
    QTest::newRow("a single segment") << sizes{4096} << 4000ull << 96ull << true;
}

void tst_byte_windows::split_read()
{
    QFETCH(sizes, segments);
    QFETCH(unsigned long long, offset);
    QFETCH(unsigned long long, count);
    QFETCH(bool, readable);

    const auto source = segmented(segments);
    QCOMPARE(source->size(), std::accumulate(segments.begin(), segments.end(), 0ull));
    // Refused rows get one byte, because a count of ~0ull could not be allocated. A refused read
    // must therefore fail without writing more than that.
    std::vector<char> bytes(readable ? count : 1);
    QCOMPARE(source->read(offset, bytes.data(), count), readable);
    if (readable)
        QVERIFY(holds_pattern(bytes, offset));
}

void tst_byte_windows::window_read_data()
{
    QTest::addColumn<unsigned long long>("start");
    QTest::addColumn<unsigned long long>("length");
    QTest::addColumn<unsigned long long>("offset");
    QTest::addColumn<unsigned long long>("count");
    QTest::addColumn<bool>("readable");

    // The image has 8192 bytes in segments of 3000, 3000 and 2192.
    QTest::newRow("first byte of a window") << 512ull << 1024ull << 0ull << 1ull << true;
    QTest::newRow("last byte of a window") << 512ull << 1024ull << 1023ull << 1ull << true;
    // The image does have a byte at 512 + 1024 = 1536, so the refusal has to come from the
    // window's own length.
    QTest::newRow("one byte past a window") << 512ull << 1024ull << 1023ull << 2ull << false;
    QTest::newRow("starting past a window") << 512ull << 1024ull << 1025ull << 0ull << false;
    // The window covers 2048-4095 and the join lies at 3000: 952 bytes come from the first segment
    // and 1096 from the second.
    QTest::newRow("a window across segments") << 2048ull << 2048ull << 0ull << 2048ull << true;
    QTest::newRow("a window at the end of the image") << 7168ull << 1024ull << 1000ull << 24ull << true;
    QTest::newRow("past the end of a window at the end") << 7168ull << 1024ull << 1000ull << 25ull
                                                         << false;
    // The read fits the window, 1000 + 100 being under 2048, but starts at image offset 8168,
    // where 24 bytes remain. The image's end must stop it.
    QTest::newRow("a window longer than the image") << 7168ull << 2048ull << 1000ull << 100ull
                                                    << false;
}

void tst_byte_windows::window_read()
{
    QFETCH(unsigned long long, start);
    QFETCH(unsigned long long, length);
    QFETCH(unsigned long long, offset);
    QFETCH(unsigned long long, count);
    QFETCH(bool, readable);

    // Declared before the image so that it is destroyed after it.
    quiet_callbacks cb;
    const auto image = tsk_image::open(segmented({3000, 3000, 2192}), "image", &cb);
    QVERIFY(image);
    const qv::destroyable_ptr<qv::rwb> window(new range_rwb(image, start, length, "window"));
    // The size is the requested length, even for the row where the window runs beyond the image.
    QCOMPARE(window->size(), length);
    std::vector<char> bytes(readable ? count : 1);
    // The cast would truncate a count above 32 bits, so rows here must stay below that.
    QCOMPARE(window->read(offset, bytes.data(), static_cast<unsigned int>(count)), readable);
    if (readable)
        QVERIFY(holds_pattern(bytes, start + offset));
}

QTEST_GUILESS_MAIN(tst_byte_windows)
#include "tst_byte_windows.moc"
