/*
 * Narrows down the item's first block by its name, then its size, then a NUL check on its head, so
 * a refused file costs at most one 4 KiB read. An accepted block is then read to its end and cut
 * into lines. Both reads append to the same string, whose length is the next offset, so the head
 * is not fetched twice.
 */
#include "csv_reader.h"

#include "owned.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr unsigned long long max_size = 16ull << 20;
constexpr unsigned long long head_size = 4096;
constexpr unsigned int chunk_size = 1u << 20;

bool has_csv_name(const std::string& name)
{
    const std::string suffix = ".csv";
    // A shorter name would put the start of the comparison before the name's first character.
    if (name.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

void trace(qv::callbacks* cb, const std::string& text)
{
    if (cb)
        cb->trace(("csv: " + text + "\n").c_str());
}

// Appends the bytes [data.size(), end) of block to data.
bool read_up_to(qv::rwb& block, std::string& data, unsigned long long end)
{
    while (data.size() < end) {
        const std::size_t start = data.size();
        const auto count = static_cast<unsigned int>(std::min<unsigned long long>(end - start, chunk_size));
        // Grown before the read, so after a failure data ends in bytes that were never filled; the
        // caller drops it.
        data.resize(start + count);
        if (!block.read(start, &data[start], count))
            return false;
    }
    return true;
}

std::vector<std::string> split_lines(const std::string& data)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        const std::size_t next = end == std::string::npos ? data.size() : end + 1;
        if (end == std::string::npos)
            end = data.size();
        // "a\r\n\nb" gives "a", "" and "b"; a final newline adds no empty line. Without end >
        // start, a leading newline would index before the data.
        if (end > start && data[end - 1] == '\r')
            --end;
        lines.push_back(data.substr(start, end - start));
        start = next;
    }
    return lines;
}

} // namespace

std::optional<std::vector<std::string>> read_csv_lines(qv::open_info& info, qv::callbacks* cb)
{
    const owned<qv::enumerator<qv::rwb>> blocks(info.rwbs());
    const owned<qv::rwb> block(blocks ? blocks->next() : nullptr);
    if (!block)
        return std::nullopt;
    const std::string name = block->name() ? block->name() : "";
    if (!has_csv_name(name))
        return std::nullopt;

    const unsigned long long size = block->size();
    if (size == qv::no_size || size > max_size) {
        trace(cb, name + " has no size or is larger than 16 MiB; not opened");
        return std::nullopt;
    }
    std::string data;
    if (!read_up_to(*block, data, std::min(size, head_size))) {
        trace(cb, "cannot read " + name);
        return std::nullopt;
    }
    // An empty file passes and yields an empty list, which still counts as opened.
    if (std::memchr(data.data(), '\0', data.size())) {
        trace(cb, name + " is not a text file; not opened");
        return std::nullopt;
    }
    if (!read_up_to(*block, data, size)) {
        trace(cb, "cannot read " + name);
        return std::nullopt;
    }
    return split_lines(data);
}
