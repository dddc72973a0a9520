// An EWF image (E01, L01, s01 and their segment sets) read with libewf: the media it holds.
#pragma once

#include "bfio_block.h"
#include "byte_source.h"
#include "container_context.h"

#include <memory>
#include <mutex>
#include <optional>

class ewf_image final : public byte_source {
public:
    // The set that first belongs to, its other segments found beside it or asked for, with the
    // acquisition's details traced; null, with a trace, when it cannot be opened.
    static std::shared_ptr<const byte_source> open(block_ptr first,
                                                   const container_context& context);

    unsigned long long size() const override { return size_; }
    // Fails, with a trace, where a chunk of the range fails its checksum: libewf hands such a
    // chunk over as zeros and says so only in its list of checksum errors.
    bool read(unsigned long long offset, char* buffer, std::size_t count) const override;
    // libewf's zeros for such a chunk included; the damage is traced all the same.
    bool read_as_stored(unsigned long long offset, char* buffer, std::size_t count) const override;
    // The format, the hashes the set stores (md5, sha1) and the values of its header sections
    // (case_number, examiner_name, acquiry_date, ...), as libewf names them.
    image_facts facts() const override;

    ~ewf_image() override;
    ewf_image(const ewf_image&) = delete;
    ewf_image& operator=(const ewf_image&) = delete;

private:
    ewf_image() = default;
    // Opens the pool; false, with libewf's error traced, when libewf refuses it.
    bool open_pool(bfio_pool_ptr pool, const container_context& context);
    void trace_details(const container_context& context, std::size_t segments) const;

    // Reads the range as libewf gives it; the first damaged byte in it, if any, is traced.
    bool read_checked(unsigned long long offset, char* buffer, std::size_t count,
                      std::optional<unsigned long long>& damage) const;
    // The first byte of offset's range that lies in a chunk whose checksum failed; none for a
    // sound range.
    std::optional<unsigned long long> damaged_at(unsigned long long offset, std::size_t count) const;

    libewf_handle_t* handle_ = nullptr;
    // The traces of reads; its open_info is never asked again.
    std::optional<container_context> context_;
    bfio_pool_ptr pool_;
    unsigned long long size_ = 0;
    mutable std::mutex lock_;
};
