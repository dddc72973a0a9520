// The Win32 last-error code of the calling thread, and where it comes from on POSIX.
#pragma once

#include "platform/win32_types.h"

// The code of the calling thread's last failed call of this layer (ERROR_SUCCESS after a
// SetFilePointer that succeeded).
DWORD GetLastError();
void SetLastError(DWORD code);

// The Win32 code that fits an errno value; ERROR_GEN_FAILURE for those without one.
DWORD win32_error_from_errno(int error);
