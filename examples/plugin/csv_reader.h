// Recognising and reading a CSV file that the explorer asks the plug-in to open.
#pragma once

#include <qv/item.h>

#include <optional>
#include <string>
#include <vector>

// The lines of the item that info describes, without their line ends ("\n" or "\r\n"), when its
// first readable block is a CSV file: a name that ends in ".csv" (in any case), no NUL byte in
// its first 4 KiB and at most 16 MiB in all. Nothing (without a trace) for any other name, so
// that the next plug-in is asked; nothing with a trace for a .csv file that is refused or
// cannot be read. Reads the whole block on the calling thread.
std::optional<std::vector<std::string>> read_csv_lines(qv::open_info& info, qv::callbacks* cb);
