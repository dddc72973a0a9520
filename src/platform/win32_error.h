// The Win32 error code of a failure that POSIX reports with errno.
#pragma once

#include "platform/win32_types.h"

// The Win32 code that fits an errno value; ERROR_GEN_FAILURE for those without one.
DWORD win32_error_from_errno(int error);
