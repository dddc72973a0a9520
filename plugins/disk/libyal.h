// The image container libraries (libewf, libvmdk, libvhdi, libqcow) and the encrypted volume
// libraries (libbde, libfvde, libluksde) with their libbfio entry points, which Debian's headers
// declare only when HAVE_LIBBFIO is defined before them.
#pragma once

#ifndef HAVE_LIBBFIO
#define HAVE_LIBBFIO 1
#endif

#include <libbde.h>
#include <libbfio.h>
#include <libewf.h>
#include <libfvde.h>
#include <libluksde.h>
#include <libqcow.h>
#include <libvhdi.h>
#include <libvmdk.h>

#include <string>
#include <sys/types.h>

// The first cause of a library error (its innermost message, "<function>: <what>"), given the
// library's backtrace printer; the error is released. "unknown error" for none. All these
// libraries type their errors as intptr_t.
std::string error_text(intptr_t* error, int (*print_backtrace)(intptr_t*, char*, std::size_t),
                       void (*release)(intptr_t**));

// Reads count bytes at offset of a volume or image of size bytes through a library's random read,
// read(buffer, count, offset), which may give fewer bytes than asked for: false for a range past
// the end, a failed read, or one that reads nothing.
template <class Read>
bool read_range(unsigned long long size, unsigned long long offset, char* buffer,
                std::size_t count, Read read)
{
    if (offset > size || count > size - offset)
        return false;
    while (count > 0) {
        const ssize_t got = read(buffer, count, static_cast<off64_t>(offset));
        if (got <= 0)
            return false;
        buffer += got;
        offset += static_cast<unsigned long long>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}
