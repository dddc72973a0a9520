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

// The first cause of a library error (its innermost message, "<function>: <what>"), given the
// library's backtrace printer; the error is released. "unknown error" for none. All these
// libraries type their errors as intptr_t.
std::string error_text(intptr_t* error, int (*print_backtrace)(intptr_t*, char*, std::size_t),
                       void (*release)(intptr_t**));
