#include "qv/widget/export/file_hasher.h"

namespace {

// Below this size a file's digests are computed where it is written.
constexpr std::uint64_t beside_from = 0x400000; // 4 MiB

} // namespace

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
    pool_->most = pieces;
}

file_hasher::~file_hasher() = default;

void file_hasher::begin(std::uint64_t size)
{
    for (job_lane& lane : lanes_)
        lane.wait_idle();
    for (digest& each : digests_)
        each.reset();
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
    for (std::size_t i = 0; i < digests_.size(); ++i) {
        if (!beside_) {
            digests_[i].add(piece->data(), count);
            continue;
        }
        lanes_[i].post([piece, count, &each = digests_[i]] { each.add(piece->data(), count); });
    }
}

file_digests file_hasher::finish()
{
    for (job_lane& lane : lanes_)
        lane.wait_idle();
    return {digests_[0].hex(), digests_[1].hex(), digests_[2].hex()};
}
