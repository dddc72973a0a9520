// libFuzzer target: the archive plug-in's open, walk and read over the input bytes.
#include "archive_walk.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    walk_archive(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
