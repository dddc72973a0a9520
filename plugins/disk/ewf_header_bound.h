// The bound on what an EWF segment file's header sections inflate to. libewf inflates them
// whole, again and again into a larger buffer until one is large enough: a header section of
// a few hundred KiB that inflates to hundreds of MiB costs it gigabytes and many seconds. Real
// headers are a few KiB of text.
#pragma once

#include <qv/item.h>

#include <string>

// Why the header sections of the EWF segment file in block, together, inflate past the bound
// ("its header sections inflate to more than 1 MiB (the header2 section at byte 13)"); empty
// when they do not, and for what is not an EWF1 segment file (which libewf then judges).
std::string oversized_ewf_header(qv::rwb& block);
