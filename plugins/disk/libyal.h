// The image container libraries (libewf, libvmdk, libvhdi, libqcow) with their libbfio entry
// points, which Debian's headers declare only when HAVE_LIBBFIO is defined before them.
#pragma once

#ifndef HAVE_LIBBFIO
#define HAVE_LIBBFIO 1
#endif

#include <libbfio.h>
#include <libewf.h>
#include <libqcow.h>
#include <libvhdi.h>
#include <libvmdk.h>

#include <string>

// The text of a library error, which is released; "unknown error" for none. The libraries
// print one message per line, the outermost call's first.
// All of them type their errors as intptr_t.
std::string error_text(intptr_t* error, int (*print)(intptr_t*, char*, std::size_t),
                       void (*release)(intptr_t**));
