// A POSIX mode as people read it: the file type and permissions as ls shows them. Compiled into
// the host too, so that the tree's Mode column and the host's details read alike.
#pragma once

#include <QString>

// "-rw-r--r--", "drwxr-xr-x", "lrwxrwxrwx", with "s"/"S" and "t"/"T" for the set-id and sticky
// bits; "?" for the type where only the bits are known (a type of 0 or one POSIX lacks).
QString mode_text(unsigned int mode);

// The permission bits in octal with a leading 0, "0644", "04755".
QString mode_octal(unsigned int mode);
