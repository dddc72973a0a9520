// Names read from an image, made fit to cross the plug-in contract and to be a file name in the
// export folder.
#pragma once

#include <string>

// name with '/' and '\' turned into '_', cut at a NUL, and "", "." and ".." turned into "_": a
// corrupt or hostile image must not name a file outside the folder that an export writes into.
// Bytes that are not UTF-8 (ext and UFS keep names as bytes) come as escapes that name the byte
// (qv/name_escape.h), so that two such names stay two names.
std::string safe_name(std::string name);
