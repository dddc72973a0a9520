/*
 * Recomputes the hashes that an image's facts store and words the comparison as a verdict.
 * stored_hashes pairs each stored value with a fresh digest, read_all feeds all of them in one
 * pass over the media, and verify_media then finishes and compares them. A read that ends early
 * brings its own verdict, so a digest of part of the media is not compared.
 */
#include "qv/widget/image/media_verify.h"

#include "qv/widget/image/image_facts.h"
#include "qv/widget/export/digest.h"

#include <QCoreApplication>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr unsigned int read_size = 1u << 20;

QString tr(const char* text)
{
    return QCoreApplication::translate("media_verify", text);
}

// A hash that the image stores, and the digest that recomputes it.
struct stored_hash {
    QString word; // as the user reads it: "MD5", "SHA-1"
    QByteArray stored;
    std::unique_ptr<digest> recomputed;
};

std::vector<stored_hash> stored_hashes(const QList<qv::image_fact>& facts)
{
    const struct {
        const char* fact;
        const char* word;
        digest::algorithm algorithm;
    } kinds[] = {{"md5", "MD5", digest::md5}, {"sha1", "SHA-1", digest::sha1}};
    std::vector<stored_hash> hashes;
    for (const auto& kind : kinds) {
        // The later comparison is byte for byte, so outer spaces and letter case are levelled
        // here. A missing fact and an empty one both give an empty value and are passed over.
        const QString value = fact_value(facts, QLatin1String(kind.fact)).trimmed().toLower();
        if (!value.isEmpty())
            hashes.push_back(
                {QLatin1String(kind.word), value.toLatin1(),
                 std::make_unique<digest>(kind.algorithm)});
    }
    return hashes;
}

QString words_of(const std::vector<stored_hash>& hashes)
{
    QStringList words;
    for (const stored_hash& hash : hashes)
        words << hash.word;
    return words.join(tr(" and "));
}

// Reads the whole media into every digest; the verdict when the read ends
// early, else nothing.
std::optional<qv::image_verdict> read_all(qv::rwb& media, std::vector<stored_hash>& hashes,
    const std::function<bool(unsigned long long, unsigned long long)>& step)
{
    const unsigned long long size = media.size();
    if (size == qv::no_size)
        return qv::image_verdict{2,
            tr("The image's media has no size: its stored %1 cannot be "
               "checked.")
                .arg(words_of(hashes))};
    std::vector<char> buffer(read_size);
    // Media of 2.5 MiB is read in pieces of 1, 1 and 0.5 MiB; with a size of 0 the loop is skipped
    // and the digests are those of no bytes.
    for (unsigned long long done = 0; done < size;) {
        // Asked before each read, so a stop takes effect between pieces.
        if (!step(done, size))
            return qv::image_verdict{2, tr("The verify of the image was cancelled.")};
        // The minimum is at most read_size, so the narrowing loses nothing.
        const auto count =
            static_cast<unsigned int>(std::min<unsigned long long>(read_size, size - done));
        // The message names the last byte inclusively: a second full piece that fails is bytes
        // 1048576 to 2097151.
        if (!media.read(done, buffer.data(), count))
            return qv::image_verdict{2,
                tr("The image's media cannot be read at "
                   "bytes %1 to %2: its stored %3 "
                   "cannot be checked.")
                    .arg(done)
                    .arg(done + count - 1)
                    .arg(words_of(hashes))};
        for (stored_hash& hash : hashes)
            hash.recomputed->add(buffer.data(), count);
        done += count;
    }
    // The loop reports only what was done before each piece, so the full size is told here; with
    // everything read, the answer no longer matters.
    step(size, size);
    return std::nullopt;
}

} // namespace

qv::image_verdict verify_media(qv::rwb* media, const QList<qv::image_fact>& facts,
    const std::function<bool(unsigned long long, unsigned long long)>& step)
{
    std::vector<stored_hash> hashes = stored_hashes(facts);
    // Tested before the media, so an image without hashes says so even when its media is null.
    if (hashes.empty())
        return {2, tr("This image stores no hash of its media.")};
    if (!media)
        return {2,
            tr("The image's media cannot be read: its stored %1 cannot be checked.")
                .arg(words_of(hashes))};
    if (std::optional<qv::image_verdict> ended = read_all(*media, hashes, step))
        return *ended;
    QStringList mismatches;
    for (stored_hash& hash : hashes) {
        const QByteArray computed = QByteArray::fromStdString(hash.recomputed->hex());
        // Every hash is compared before the verdict, so two mismatches give two lines. The texts
        // go in with one arg call, which leaves a "%3" inside a stored value as it is.
        if (computed != hash.stored)
            mismatches << tr("The image's stored %1 does not match its media: stored %2, "
                             "computed %3.")
                              .arg(hash.word, QString::fromLatin1(hash.stored),
                                  QString::fromLatin1(computed));
    }
    if (!mismatches.isEmpty())
        return {1, mismatches.join(QLatin1Char('\n'))};
    return {0,
        hashes.size() == 1 ? tr("The image's stored %1 matches its media.").arg(words_of(hashes))
                           : tr("The image's stored %1 match its media.").arg(words_of(hashes))};
}
