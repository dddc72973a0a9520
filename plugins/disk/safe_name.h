// Names read from an image, made fit to be a file name in the export folder.
#pragma once

#include <string>

// name with '/' and '\' turned into '_', cut at a NUL, and "", "." and ".." turned into "_": a
// corrupt or hostile image must not name a file outside the folder that an export writes into.
std::string safe_name(std::string name);
