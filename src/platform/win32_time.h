// The Win32 calls that set a file's last-write time, on POSIX.
#pragma once

#include "platform/win32_error.h"
#include "platform/win32_types.h"

// Converts a calendar time (any zone; UTC here) into 100-nanosecond intervals since 1601. FALSE,
// with ERROR_INVALID_PARAMETER, for a field out of range or a year outside 1601..30827.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, FILETIME* file_time);

// Sets the times that are given (a null pointer leaves that time as it is) of the file or folder
// open as handle. POSIX keeps no creation time: a creation time fails with ERROR_NOT_SUPPORTED.
BOOL SetFileTime(HANDLE handle, const FILETIME* creation, const FILETIME* last_access,
                 const FILETIME* last_write);
