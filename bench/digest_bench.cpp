// The digests that an export's manifest needs, in one process over the same 256 MiB in memory:
// OpenSSL's EVP (which the export uses) against QCryptographicHash, for MD5, SHA-1 and SHA-256
// each, fed in 16 MiB pieces as the export's writer hands them on.
#include "bench_support.h"
#include "qv/widget/export/digest.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <random>

namespace {

// Must stay a multiple of 8: main fills the buffer in whole 8-byte words, and a remainder would
// make the last copy run past its end.
constexpr std::size_t total = 256u << 20;
constexpr std::size_t piece = 16u << 20;

struct algorithm {
    QString label;
    digest::algorithm ours;
    QCryptographicHash::Algorithm theirs;
};

std::string evp_digest(digest::algorithm which, const std::vector<char>& data)
{
    digest each(which);
    // 256 / 16 gives 16 full pieces; the min only matters if the total stops being a multiple of
    // the piece, when it shortens the last one.
    for (std::size_t at = 0; at < data.size(); at += piece)
        each.add(data.data() + at, std::min(piece, data.size() - at));
    return each.hex();
}

std::string qt_digest(QCryptographicHash::Algorithm which, const std::vector<char>& data)
{
    QCryptographicHash each(which);
    for (std::size_t at = 0; at < data.size(); at += piece)
        each.addData(
            QByteArrayView(data.data() + at, qsizetype(std::min(piece, data.size() - at))));
    // QByteArray::toHex gives lowercase digits, and main compares this text with the other side's
    // exactly.
    return each.result().toHex().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char> data(total);
    // The fixed seed gives the same bytes in every run of the benchmark.
    std::mt19937_64 random(27);
    for (std::size_t i = 0; i < total; i += 8) {
        const std::uint64_t word = random();
        std::memcpy(data.data() + i, &word, 8);
    }
    const QList<algorithm> algorithms{{"MD5 of 256 MiB", digest::md5, QCryptographicHash::Md5},
                                      {"SHA-1 of 256 MiB", digest::sha1, QCryptographicHash::Sha1},
                                      {"SHA-256 of 256 MiB", digest::sha256,
                                       QCryptographicHash::Sha256}};
    for (const algorithm& each : algorithms) {
        // Declared outside the timed steps so that the last round's digests outlive them and can
        // be compared.
        std::string ours, theirs;
        const paired_runs runs =
            alternate([&] { return milliseconds([&] { ours = evp_digest(each.ours, data); }); },
                      [&] { return milliseconds([&] { theirs = qt_digest(each.theirs, data); }); });
        // Checked before printing, so a mismatch ends the program without a ratio for that
        // algorithm.
        if (ours != theirs)
            qFatal("the digests differ for %s", qPrintable(each.label));
        // The ratio is ours / peer: 200 ms against 250 ms prints 0.800, within the aim of 1.0.
        print_ratio(each.label + " (OpenSSL EVP)", "QCryptographicHash", "1.0", runs);
    }
    return 0;
}
