// The shadow copy stores of an NTFS volume, read with libvshadow: each store is the volume as it
// was when the copy was made, its unchanged blocks read from the live volume and the others from
// the store's own blocks. The Sleuth Kit sees those blocks as the files in "System Volume
// Information" only.
#pragma once

#include "bfio_block.h"
#include "byte_source.h"
#include "libyal.h"
#include "tsk_image.h"

#include <libvshadow.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class shadow_volume : public std::enable_shared_from_this<shadow_volume> {
public:
    struct store_facts {
        timespec created;
        std::string identifier;  // "600f0b69-5bdf-11e3-9d6c-005056c00008"
        unsigned long long size;
    };

    // The stores of the volume at bytes [start, start + length) of image; null when it has none
    // or libvshadow cannot read them (with a trace).
    static std::shared_ptr<shadow_volume> open(const std::shared_ptr<tsk_image>& image,
                                               unsigned long long start,
                                               unsigned long long length);

    // The stores that can be read, in the order the volume records them (the oldest first).
    const std::vector<store_facts>& stores() const { return facts_; }
    // The bytes of store index as a volume of its own.
    std::shared_ptr<const byte_source> store_bytes(std::size_t index) const;
    // Reads count bytes at offset of store index; false past its end or when libvshadow fails.
    bool read(std::size_t index, unsigned long long offset, char* buffer,
              std::size_t count) const;

    ~shadow_volume();
    shadow_volume(const shadow_volume&) = delete;
    shadow_volume& operator=(const shadow_volume&) = delete;

private:
    shadow_volume() = default;
    bool read_stores(const tsk_image& image);
    bool add_store(int index);

    // The volume's bytes, which libvshadow reads; it outlives the volume.
    bfio_handle_ptr handle_;
    libvshadow_volume_t* volume_ = nullptr;
    std::vector<libvshadow_store_t*> stores_;
    std::vector<store_facts> facts_;
    // libvshadow is not thread-safe: every call on the volume and its stores holds this lock.
    mutable std::mutex lock_;
};
