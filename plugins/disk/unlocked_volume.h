// The plain bytes of an encrypted volume, read through libbde, libfvde or libluksde, told apart
// by a traits class (see crypt_libraries.cpp).
#pragma once

#include "bfio_block.h"
#include "byte_source.h"
#include "container_context.h"
#include "libyal.h"

#include <memory>
#include <mutex>
#include <string>

// What one attempt to unlock a volume with a password gave.
struct unlock_attempt {
    std::shared_ptr<const byte_source> volume;  // null unless unlocked
    bool wrong_password = false;
    bool cancelled = false;  // the user stopped the check of the password
    std::string error;  // why the volume cannot be read, other than the password
};

template <class Lib>
class unlocked_volume final : public byte_source {
public:
    // The volume in block, unlocked with password.
    static unlock_attempt open(block_ptr block, const char* password);

    unsigned long long size() const override { return size_; }
    bool read(unsigned long long offset, char* buffer, std::size_t count) const override;

    ~unlocked_volume() override
    {
        if (opened_)
            Lib::close(volume_, nullptr);
        Lib::free(&volume_, nullptr);
    }
    unlocked_volume(const unlocked_volume&) = delete;
    unlocked_volume& operator=(const unlocked_volume&) = delete;

private:
    unlocked_volume() = default;

    typename Lib::volume* volume_ = nullptr;
    bool opened_ = false;
    bfio_handle_ptr handle_;
    unsigned long long size_ = 0;
    mutable std::mutex lock_;
};

template <class Lib>
unlock_attempt unlocked_volume<Lib>::open(block_ptr block, const char* password)
{
    std::shared_ptr<unlocked_volume> volume(new unlocked_volume());
    volume->handle_ = bfio_handle_of(std::move(block));
    intptr_t* error = nullptr;
    if (!volume->handle_ || Lib::initialize(&volume->volume_, &error) != 1 ||
        Lib::set_password(volume->volume_, password, &error) != 1)
        return {nullptr, false, false, Lib::error(error)};
    const int opened = Lib::open(volume->volume_, volume->handle_.get(), &error);
    if (opened == -1)
        return {nullptr, false, false, Lib::error(error)};
    volume->opened_ = opened == 1;
    if (opened == 0 || Lib::is_locked(volume->volume_, nullptr) != 0) {
        Lib::error(error);
        return {nullptr, true, false, {}};
    }
    size64_t size = 0;
    if (Lib::size(volume->volume_, &size, &error) != 1)
        return {nullptr, false, false, Lib::error(error)};
    volume->size_ = size;
    return {volume, false, false, {}};
}

template <class Lib>
bool unlocked_volume<Lib>::read(unsigned long long offset, char* buffer, std::size_t count) const
{
    std::lock_guard<std::mutex> hold(lock_);
    return read_range(size_, offset, buffer, count, [this](char* at, std::size_t n, off64_t from) {
        return Lib::read(volume_, at, n, from, nullptr);
    });
}
