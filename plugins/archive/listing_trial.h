// A first pass over an archive's headers in a child process, before the plug-in lists it.
//
// libarchive has inputs on which it never returns from a header read: it loops on the CPU
// without reading, or allocates without end (Rock Ridge continuation entries in a loop, a xar
// with a doubled link). It has no allocator hook and no way to stop it from the outside, and a
// thread that never returns cannot be abandoned in a process that must go on. So the headers are
// first walked in a forked child that may take only a bounded amount of memory (in proportion to
// the archive's size), that must keep reading or listing (a call that does neither for a few
// seconds is a loop), and that may not read the archive over and over. A child that dies of any
// of this, or of a crash inside the library, costs only itself; the listing here then does not
// run. libarchive is deterministic, so a pass that ended in the child ends here too.
//
// The cost is a second pass over the headers and a process, which only the formats that
// libarchive is known to loop on pay (loop_prone.h).
#pragma once

#include "archive_reader.h"

#include <qv/item.h>

#include <memory>
#include <string>

struct listing_bounds {
    unsigned long long memory;     // the bytes the child may add to its address space and to its
                                   // resident memory
    unsigned long long reads;      // the bytes it may ask the archive's block for
    int idle_ms;                   // how long a header read may go without reading
};

// The bounds for an archive of size bytes.
listing_bounds bounds_for(unsigned long long size);

// Walks the headers of the size bytes of block (read as formats says) in a child process within
// bounds. Empty when the walk ended, at the archive's end or at damage; otherwise why it was
// stopped, in words, naming the archive name.
std::string listing_trial(const std::shared_ptr<qv::rwb>& block, unsigned long long size,
                          reader_formats formats, const std::string& name,
                          const listing_bounds& bounds);
