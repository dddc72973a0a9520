// What the fuzz targets do with an input, as the explorer would with a file: open it with the
// archive and disk image plug-ins, list everything, read every block to its end and enter every
// file that a plug-in opens, nested containers included. Depth and total work are bounded, so
// that one input cannot run for ever however large or deep its headers claim it is. Shared by the
// libFuzzer targets and the test that replays their findings.
#pragma once

#include <cstddef>
#include <cstdint>

// The input as one archive named "input.bin", opened by the archive plug-in first.
void explore_as_archive(const std::uint8_t* data, std::size_t size);
// The input as a split disk image of two segments, "fuzz.001" and "fuzz.002" (so that reads also
// cross from one segment into the next), opened by the disk image plug-in first.
void explore_as_disk_image(const std::uint8_t* data, std::size_t size);
