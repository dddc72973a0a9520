/*
 * Hashes a file while it is being written, either on the calling thread or on three lanes. For
 * each file the calls run begin, then piece and add in turn, then finish, whose result the lanes
 * fill in later. On the lanes, add posts the piece before the one it was given, and finish posts
 * the last together with the end of the file. Buffers travel in shared pointers whose deleter
 * refills the pool that piece() waits on.
 */
#include "qv/widget/export/file_hasher.h"

#include <stdexcept>

namespace {

// From this size on a file's digests run on the lanes.
constexpr std::uint64_t beside_from = 0x100000; // 1 MiB

// The digest's text, which also starts it over; none when the library failed. Never throws.
std::optional<std::string> finished(digest& each)
{
    std::optional<std::string> hex;
    try {
        hex = each.hex();
    } catch (const std::exception&) {
    }
    each.reset();
    return hex;
}

} // namespace

std::optional<file_digests> pending_digests::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // A failed digest is counted too, so the wait ends after three calls of set whether or not
    // they brought text.
    filled_.wait(lock, [this] { return done_ == int(hex_.size()); });
    if (failed_)
        return std::nullopt;
    return file_digests{*hex_[0], *hex_[1], *hex_[2]};
}

void pending_digests::set(std::size_t which, std::optional<std::string> hex)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        failed_ = failed_ || !hex;
        hex_[which] = std::move(hex);
        ++done_;
    }
    filled_.notify_all();
}

// The buffers that are not on their way. A piece's deleter brings its buffer back here, from
// whichever thread lets it go last.
struct file_hasher::pool {
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<std::vector<char>>> free;
    std::size_t made = 0;
    std::size_t most = 0;
};

file_hasher::file_hasher(std::size_t piece_size, std::size_t pieces)
    : piece_size_(piece_size), pool_(std::make_shared<pool>())
{
    // At least 2 are needed for files on the lanes: the held piece keeps one buffer until the next
    // add, so with 1 the second call of piece() would wait forever.
    pool_->most = pieces;
}

file_hasher::~file_hasher() = default;

void file_hasher::begin(std::uint64_t size)
{
    held_.reset();
    held_count_ = 0;
    if (open_) {
        for (digest& each : own_)
            each.reset();
        // Posted instead of called here, because a lane may still be adding pieces of the dropped
        // file to its digest.
        for (std::size_t i = 0; i < lanes_.size(); ++i)
            lanes_[i].post([&each = digests_[i]] { each.reset(); });
    }
    open_ = true;
    beside_ = size >= beside_from;
}

piece_ptr file_hasher::piece()
{
    std::unique_lock<std::mutex> lock(pool_->mutex);
    pool_->returned.wait(lock,
                         [this] { return !pool_->free.empty() || pool_->made < pool_->most; });
    std::unique_ptr<std::vector<char>> buffer;
    if (pool_->free.empty()) {
        ++pool_->made;
        lock.unlock();
        buffer = std::make_unique<std::vector<char>>(piece_size_);
    } else {
        buffer = std::move(pool_->free.back());
        pool_->free.pop_back();
    }
    // The deleter shares ownership of the pool, so a piece may outlive the hasher and still have
    // somewhere to return its buffer.
    return piece_ptr(buffer.release(), [pool = pool_](std::vector<char>* back) {
        {
            const std::lock_guard<std::mutex> lock(pool->mutex);
            pool->free.emplace_back(back);
        }
        pool->returned.notify_one();
    });
}

void file_hasher::add(const piece_ptr& piece, std::size_t count)
{
    if (!beside_) {
        for (digest& each : own_)
            each.add(piece->data(), count);
        return;
    }
    post_held(nullptr);
    held_ = piece;
    held_count_ = count;
}

std::shared_ptr<pending_digests> file_hasher::finish()
{
    auto pending = std::make_shared<pending_digests>();
    open_ = false;
    if (!beside_) {
        for (std::size_t i = 0; i < own_.size(); ++i)
            pending->set(i, finished(own_[i]));
        return pending;
    }
    post_held(pending);
    return pending;
}

void file_hasher::post_held(const std::shared_ptr<pending_digests>& pending)
{
    if (!held_ && !pending)
        return;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        // Each job copies the piece pointer, which keeps the buffer out of the pool until the
        // slowest lane is done. A file of two pieces gives each lane two jobs: the first piece,
        // then the second with the end.
        lanes_[i].post([piece = held_, count = held_count_, pending, i, &each = digests_[i]] {
            if (piece)
                each.add(piece->data(), count);
            if (pending)
                pending->set(i, finished(each));
        });
    }
    held_.reset();
    held_count_ = 0;
}
