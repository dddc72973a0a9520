// The target of a local symbolic link, as the link stores it.
#pragma once

#include <optional>
#include <string>

// The bytes that the link at the absolute path holds, never resolved; empty when path is no
// link or cannot be read.
std::optional<std::string> read_link_target(const std::string& path);
