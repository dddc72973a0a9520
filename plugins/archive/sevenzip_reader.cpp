/*
 * Gives random reads of an encrypted archive's entries over a child program that writes them all
 * as one stream. list() copies the archive, then run_listing() fills the session's tree and
 * parts_, whose starts place each entry in that stream. read() repeats attempt() until it works or
 * fails for a reason other than the password; attempt() moves forward through pass(), or starts
 * the stream again for an earlier place. note() sees the bytes as they pass, so that position_,
 * current_ and crc_ stay in step with run_.
 */
#include "sevenzip_reader.h"

#include "archive_session.h"
#include "sevenzip_listing.h"
#include "sevenzip_run.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr unsigned int piece = 1u << 20;

bool says_wrong_password(const std::string& errors)
{
    return errors.find("Wrong password") != std::string::npos;
}

// The program's last error line, for a trace.
std::string last_error(const std::string& errors)
{
    std::string text = errors;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    const std::size_t line = text.find_last_of('\n');
    return line == std::string::npos ? text : text.substr(line + 1);
}

} // namespace

sevenzip_reader::sevenzip_reader(archive_session& session, std::string program)
    : session_(session), program_(std::move(program))
{
}

// Defined here, where sevenzip_run is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
sevenzip_reader::~sevenzip_reader() = default;

std::unique_ptr<sevenzip_reader> sevenzip_reader::list(archive_session& session,
                                                       bool names_encrypted, std::string& why)
{
    std::string program = sevenzip_run::program();
    if (program.empty()) {
        why = "the 7-Zip program (7zz or 7z), which reads it, is not installed";
        return nullptr;
    }
    std::unique_ptr<sevenzip_reader> reader(new sevenzip_reader(session, std::move(program)));
    if (!reader->copy_archive(why))
        return nullptr;
    // Another round follows only a wrong password. wrong() comes before the next given(), and a
    // null password ends the loop when the names are encrypted.
    for (;;) {
        const char* password = names_encrypted ? session.passwords().given() : nullptr;
        if (names_encrypted && !password) {
            why = "no password was given";
            return nullptr;
        }
        if (reader->run_listing(password, why))
            return reader;
        if (!reader->wrong_password_)
            return nullptr;
        session.trace("cannot list " + session.name() + ": " + why);
        session.passwords().wrong();
    }
}

// The program reads a file: the archive's block may lie inside another archive or image.
bool sevenzip_reader::copy_archive(std::string& why)
{
    const unsigned long long size = session_.size();
    if (!copy_.create(size, why)) {
        why = "it cannot be copied for the 7-Zip program: " + why;
        return false;
    }
    std::vector<unsigned char> buffer(std::min<unsigned long long>(piece, size));
    for (unsigned long long done = 0; done < size;) {
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(piece, size - done));
        if (!session_.block()->read(done, buffer.data(), count)) {
            why = "its bytes cannot be read at offset " + std::to_string(done);
            return false;
        }
        if (!copy_.write(done, buffer.data(), count, why)) {
            why = "it cannot be copied for the 7-Zip program: " + why;
            return false;
        }
        done += count;
    }
    return true;
}

bool sevenzip_reader::run_listing(const char* password, std::string& why)
{
    // An earlier round may have left entries of a listing that failed midway.
    session_.tree() = entry_tree();
    parts_.clear();
    sevenzip_run run(program_, {"l", "-slt", "-sccUTF-8", "-bd", "--", sevenzip_run::archive_name},
                     copy_.descriptor(), password);
    sevenzip_listing listing;
    unsigned long long start = 0;
    bool full = false;
    const auto add = [&](sevenzip_entry entry) {
        // The start is the sum of the sizes before it: sizes 10, 0 and 5 start at 0, 10 and 10.
        // The size and CRC are taken before fields is moved into the tree, and the index in parts_
        // equals the entry's ordinal.
        parts_.push_back({start, entry.fields.size, entry.crc});
        start += entry.fields.size;
        full = full || !session_.tree().add(std::move(entry.fields));
    };
    std::string line;
    char text[65536];
    long got = 0;
    while (!full && (got = run.read(text, sizeof text)) > 0) {
        // A read may end in the middle of a line, so line carries its beginning over to the next
        // read.
        for (long i = 0; i < got && !full; ++i) {
            if (text[i] != '\n') {
                line += text[i];
                continue;
            }
            // With a carriage return left on it, an empty line would not end its entry.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (listing.take(line))
                add(listing.next());
            line.clear();
        }
    }
    if (!full && listing.finish())
        add(listing.next());
    // A listing cut short leaves the program writing: it is stopped as the run goes.
    const bool succeeded = full || run.succeeded();
    wrong_password_ = says_wrong_password(run.errors());
    if (!full && (got < 0 || !succeeded)) {
        why = wrong_password_ ? "the password is wrong" : "the 7-Zip program failed: " + last_error(run.errors());
        return false;
    }
    if (full)
        session_.trace("the listing of " + session_.name() + " stops after " +
                       std::to_string(parts_.size()) + " entries: it shows at most " +
                       std::to_string(entry_tree::max_nodes) + " files and folders");
    session_.tree().complete();
    return true;
}

bool sevenzip_reader::read(const entry_data& entry, unsigned long long offset, void* buffer,
                           unsigned int count)
{
    for (;;) {
        if (attempt(entry, offset, buffer, count))
            return true;
        if (!wrong_password_)
            return false;
        session_.passwords().wrong();
    }
}

bool sevenzip_reader::attempt(const entry_data& entry, unsigned long long offset, void* buffer,
                              unsigned int count)
{
    // read() tries again for as long as this is set, so a value from an earlier attempt must not
    // stay: restart() fails without a password and leaves it as it is.
    wrong_password_ = false;
    const auto ordinal = static_cast<std::size_t>(entry.ordinal);
    if (ordinal >= parts_.size())
        return fail(entry, "it is not in the listing");
    const unsigned long long target = parts_[ordinal].start + offset;
    // The output only runs forward. For a target of 13, a position of 5 drops 8 bytes, while a
    // position of 20 needs a new run from 0.
    if (!run_ || target < position_) {
        if (!restart())
            return false;
    }
    if (!pass(target - position_, nullptr) || !pass(count, static_cast<unsigned char*>(buffer)))
        return fail(entry, "");
    // Only a read that reaches the entry's end depends on the CRC: of 100 bytes, a read of 50 at 0
    // returns at once, and one of 50 at 50 is judged by verified().
    return offset + count < parts_[ordinal].size || verified(entry);
}

bool sevenzip_reader::restart()
{
    // The old run goes first, and the three counters go back to 0 with it, as the new run writes
    // from the first part again.
    run_.reset();
    position_ = 0;
    current_ = 0;
    crc_ = 0;
    const char* password = session_.passwords().given();
    if (!password) {
        session_.trace("no password given for " + session_.name() + "; the encrypted entry is not read");
        return false;
    }
    run_ = std::make_unique<sevenzip_run>(
        program_, std::vector<std::string>{"x", "-so", "-y", "-sccUTF-8", "-bd", "--", sevenzip_run::archive_name},
        copy_.descriptor(), password);
    return true;
}

// Passes count bytes of the output into buffer, or drops them when buffer is null.
bool sevenzip_reader::pass(unsigned long long count, unsigned char* buffer)
{
    std::vector<unsigned char> scratch(buffer ? 0 : std::min<unsigned long long>(count, piece));
    while (count > 0) {
        unsigned char* into = buffer ? buffer : scratch.data();
        const auto want = static_cast<unsigned long>(buffer ? count : std::min<unsigned long long>(count, scratch.size()));
        const long got = run_->read(into, want);
        if (got <= 0)
            return false;
        // Dropped bytes are noted too: a part's CRC needs all its bytes, from the first.
        note(into, static_cast<std::size_t>(got));
        count -= static_cast<unsigned long long>(got);
        if (buffer)
            buffer += got;
    }
    return true;
}

// Follows the output through the parts, each part's CRC over its bytes as they pass.
void sevenzip_reader::note(const unsigned char* bytes, std::size_t count)
{
    for (;;) {
        // A loop, as empty parts end where they start. With sizes 10, 0 and 5, twelve bytes from
        // position 0 close the first two parts and leave current_ at 2 with two bytes in crc_. It
        // also runs once count is 0, so a part closes in the call that brings its last byte,
        // before verified() looks.
        while (current_ < parts_.size() && position_ == parts_[current_].start + parts_[current_].size) {
            part& done = parts_[current_];
            done.checked = !done.crc || *done.crc == crc_;
            ++current_;
            crc_ = 0;
        }
        if (count == 0 || current_ == parts_.size())
            break;
        const part& now = parts_[current_];
        const auto take = static_cast<std::size_t>(
            std::min<unsigned long long>(count, now.start + now.size - position_));
        crc_ = static_cast<std::uint32_t>(crc32(crc_, bytes, static_cast<uInt>(take)));
        bytes += take;
        count -= take;
        position_ += take;
    }
    position_ += count;
}

bool sevenzip_reader::verified(const entry_data& entry)
{
    if (parts_[static_cast<std::size_t>(entry.ordinal)].checked == 1)
        return true;
    run_.reset();
    session_.trace("cannot read " + entry.name + " in " + session_.name() +
                   ": its data does not match its CRC");
    return false;
}

bool sevenzip_reader::fail(const entry_data& entry, const std::string& what)
{
    std::string why = what;
    if (why.empty() && run_) {
        // Called for its effect, not its result: it reads the rest of the error output before
        // errors() is searched below.
        run_->succeeded();
        wrong_password_ = says_wrong_password(run_->errors());
        const std::string said = last_error(run_->errors());
        why = wrong_password_ ? "the password is wrong"
            : said.empty()    ? "the data ends before the entry's size"
                              : "the 7-Zip program failed: " + said;
    }
    run_.reset();
    session_.trace("cannot read " + entry.name + " in " + session_.name() + ": " + why);
    return false;
}
