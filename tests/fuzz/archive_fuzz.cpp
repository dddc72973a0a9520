// libFuzzer target: the input opened as an archive, then walked, read and entered.
#include "fuzz_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    explore_as_archive(data, size);
    return 0;
}
