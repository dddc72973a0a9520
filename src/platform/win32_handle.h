// A Win32 handle of this layer is the POSIX file descriptor itself, carried in the pointer.
#pragma once

#include "platform/win32_types.h"

#include <cstdint>

inline HANDLE handle_from_fd(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

// -1 for INVALID_HANDLE_VALUE and for values that no descriptor has.
inline int fd_from_handle(HANDLE handle)
{
    const auto value = reinterpret_cast<std::intptr_t>(handle);
    return value >= 0 && value <= INT32_MAX ? static_cast<int>(value) : -1;
}
