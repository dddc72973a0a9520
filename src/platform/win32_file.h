// The Win32 file calls that the export's writer makes, on POSIX. Each failure sets the calling
// thread's last error (GetLastError) to the Win32 code of the errno behind it.
#pragma once

#include "platform/win32_error.h"
#include "platform/win32_types.h"

// Opens or creates the file name (UTF-16). access: GENERIC_READ and/or GENERIC_WRITE; security
// and template_file are accepted and ignored. Of the sharing modes, only none (0) with writing
// access means something: the file is then held for this handle alone (an exclusive lock on its
// open file), and another such open of it fails with ERROR_SHARING_VIOLATION until the handle is
// closed; the lock goes with the process, however it ends;
// disposition: CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS or TRUNCATE_EXISTING; new
// files get the permissions 0666 less the umask. As on the original platform, an existing
// regular file without any write permission bit is read-only: writing access to it is refused
// with ERROR_ACCESS_DENIED, also for root. With FILE_FLAG_BACKUP_SEMANTICS a folder opens too
// (for SetFileTime). With FILE_FLAG_OPEN_REPARSE_POINT a symbolic link at name is not followed:
// the open fails with ERROR_CANT_RESOLVE_FILENAME. The caller closes the handle with
// CloseHandle.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flags_and_attributes, HANDLE template_file);

// Moves the file position by distance (low 32 bits, and the high 32 bits in *high when high is
// given; without high, low is a signed 32-bit distance) from method's origin. Returns the low 32
// bits of the new position (and its high bits in *high); INVALID_SET_FILE_POINTER on failure.
// Since a position can end in 0xFFFFFFFF, success also sets the last error to ERROR_SUCCESS.
DWORD SetFilePointer(HANDLE file, LONG low, PLONG high, DWORD method);

// Gives the file the length of its current position, with that much disk space reserved, so
// that a disk too small fails here (ERROR_DISK_FULL) rather than in a later write.
BOOL SetEndOfFile(HANDLE file);

// Writes count bytes at the current position; *written gets the bytes written, also on failure.
// Only synchronous writes: overlapped must be null.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped);

// Writes what the system still holds of the file to the device.
BOOL FlushFileBuffers(HANDLE file);

// Closes the handle; FALSE (with the error) when closing reports a failure of earlier writes.
BOOL CloseHandle(HANDLE handle);

// The system's version: an NT-family system (high bit clear), 6.2 build 9200.
DWORD GetVersion();

// The attributes of the entry name, without following a symbolic link: FILE_ATTRIBUTE_DIRECTORY,
// FILE_ATTRIBUTE_READONLY (a regular file without any write permission bit, see CreateFileW),
// FILE_ATTRIBUTE_REPARSE_POINT (a symbolic link), or FILE_ATTRIBUTE_NORMAL; INVALID_FILE_ATTRIBUTES
// with the error when there is no such entry or it cannot be looked at.
DWORD GetFileAttributesW(LPCWSTR name);

// Renames the file existing to new_name in one step. flags must be MOVEFILE_REPLACE_EXISTING:
// an entry at new_name is replaced (the name, not the file it names: a hard link's other names
// and a symbolic link's target are not touched), except a read-only file or a folder, which fail
// with ERROR_ACCESS_DENIED and stay.
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR new_name, DWORD flags);

// Removes the file name (a symbolic link itself, not its target).
BOOL DeleteFileW(LPCWSTR name);
