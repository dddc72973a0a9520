/*
 * Opens a byte range of an image with libvshadow and keeps the stores that can be read. open()
 * wraps the range in a file handle, tests the signature, opens the volume and lets read_stores()
 * call add_store() for each store. stores_ and facts_ grow together, so one index serves both.
 * store_bytes() hands out a byte source that comes back to read(), where lock_ is held, and that
 * shares ownership of the volume.
 */
#include "shadow_volume.h"

#include "range_rwb.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string vshadow_error(libvshadow_error_t* error)
{
    return error_text(error, libvshadow_error_backtrace_sprint, libvshadow_error_free);
}

// A FILETIME (100 ns since 1601) as a time since 1970.
timespec from_filetime(uint64_t filetime)
{
    // 116444736000000000 / 10000000 is 11644473600, which gives 0, the start of 1970. The quotient
    // is made signed before the subtraction, so that earlier times come out negative.
    constexpr long long seconds_1601_to_1970 = 11644473600ll;
    timespec time{};
    time.tv_sec = static_cast<time_t>(static_cast<long long>(filetime / 10000000) -
                                      seconds_1601_to_1970);
    // The remainder counts units of 100 ns: 1234567 gives 123456700 ns. It is never negative, even
    // for a time before 1970.
    time.tv_nsec = static_cast<long>(filetime % 10000000 * 100);
    return time;
}

// A GUID as Windows writes it: its first three fields are stored little-endian.
std::string guid_text(const uint8_t (&g)[16])
{
    // 32 hex digits, 4 hyphens and the NUL. The bytes 69 0b 0f 60 at the start print as
    // "600f0b69"; the last eight bytes keep their order.
    char text[37] = {};
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", g[3],
                  g[2], g[1], g[0], g[5], g[4], g[7], g[6], g[8], g[9], g[10], g[11], g[12], g[13],
                  g[14], g[15]);
    return text;
}

// Holds a shared pointer to the volume, so the libvshadow handles stay open as long as someone
// reads a store's bytes.
class store_source final : public byte_source {
public:
    store_source(std::shared_ptr<const shadow_volume> volume, std::size_t index)
        : volume_(std::move(volume)), index_(index)
    {
    }

    unsigned long long size() const override { return volume_->stores()[index_].size; }
    bool read(unsigned long long offset, char* buffer, std::size_t count) const override
    {
        return volume_->read(index_, offset, buffer, count);
    }

private:
    std::shared_ptr<const shadow_volume> volume_;
    std::size_t index_;
};

} // namespace

std::shared_ptr<shadow_volume> shadow_volume::open(const std::shared_ptr<tsk_image>& image,
                                                   unsigned long long start,
                                                   unsigned long long length)
{
    // The constructor is private, which rules out std::make_shared. From here on, each early
    // return lets the destructor release what has been opened so far.
    std::shared_ptr<shadow_volume> volume(new shadow_volume());
    volume->handle_ = bfio_handle_of(qv::destroyable_ptr<qv::rwb>(
        new range_rwb(image, start, length, image->name())));
    if (!volume->handle_)
        return nullptr;
    libvshadow_error_t* error = nullptr;
    // Most volumes have no stores: the signature, one read, says so before a full open.
    const int signed_volume =
        libvshadow_check_volume_signature_file_io_handle(volume->handle_.get(), &error);
    // 0 means that there is no signature, an ordinary volume; a negative result also leaves an
    // error object that must be freed.
    if (signed_volume != 1) {
        if (signed_volume < 0)
            libvshadow_error_free(&error);
        return nullptr;
    }
    if (libvshadow_volume_initialize(&volume->volume_, &error) != 1 ||
        libvshadow_volume_open_file_io_handle(volume->volume_, volume->handle_.get(),
                                              LIBVSHADOW_OPEN_READ, &error) != 1) {
        image->trace("its shadow copies cannot be read: " + vshadow_error(error));
        return nullptr;
    }
    // A volume whose stores were all left out is treated like one without stores.
    if (!volume->read_stores(*image) || volume->facts_.empty())
        return nullptr;
    return volume;
}

bool shadow_volume::read_stores(const tsk_image& image)
{
    int count = 0;
    libvshadow_error_t* error = nullptr;
    if (libvshadow_volume_get_number_of_stores(volume_, &count, &error) != 1) {
        image.trace("its shadow copies cannot be counted: " + vshadow_error(error));
        return false;
    }
    // A store that fails does not stop the others, but it shifts the indexes: if store 1 of 0, 1
    // and 2 is left out, libvshadow's store 2 becomes index 1 here. The trace counts from 1.
    for (int i = 0; i < count; ++i) {
        if (!add_store(i))
            image.trace("shadow copy " + std::to_string(i + 1) + " cannot be read; it is left out");
    }
    return true;
}

bool shadow_volume::add_store(int index)
{
    libvshadow_store_t* store = nullptr;
    if (libvshadow_volume_get_store(volume_, index, &store, nullptr) != 1)
        return false;
    uint64_t filetime = 0;
    uint8_t guid[16] = {};
    size64_t size = 0;
    // A store is kept only if its data is in the volume and all its facts can be read. Until it is
    // in stores_ the destructor does not know it, so it is freed here.
    if (libvshadow_store_has_in_volume_data(store, nullptr) != 1 ||
        libvshadow_store_get_creation_time(store, &filetime, nullptr) != 1 ||
        libvshadow_store_get_identifier(store, guid, sizeof guid, nullptr) != 1 ||
        libvshadow_store_get_volume_size(store, &size, nullptr) != 1 || size == 0) {
        libvshadow_store_free(&store, nullptr);
        return false;
    }
    stores_.push_back(store);
    facts_.push_back({from_filetime(filetime), guid_text(guid), size});
    return true;
}

shadow_volume::~shadow_volume()
{
    // The stores go before the volume they came from. handle_ is a member, so it is released only
    // after this body has closed the volume that reads through it.
    for (libvshadow_store_t*& store : stores_)
        libvshadow_store_free(&store, nullptr);
    if (volume_) {
        libvshadow_volume_close(volume_, nullptr);
        libvshadow_volume_free(&volume_, nullptr);
    }
}

std::shared_ptr<const byte_source> shadow_volume::store_bytes(std::size_t index) const
{
    // shared_from_this() needs a volume owned by a shared_ptr, which open() ensures.
    return std::make_shared<store_source>(shared_from_this(), index);
}

bool shadow_volume::read(std::size_t index, unsigned long long offset, char* buffer,
                         std::size_t count) const
{
    // Stores share the volume's state in libvshadow, so reads of different stores wait for each
    // other as well. index is not checked and must be below stores().size().
    std::lock_guard<std::mutex> hold(lock_);
    libvshadow_store_t* store = stores_[index];
    return read_range(facts_[index].size, offset, buffer, count,
                      [store](char* at, std::size_t n, off64_t from) {
                          return libvshadow_store_read_buffer_at_offset(store, at, n, from,
                                                                        nullptr);
                      });
}
