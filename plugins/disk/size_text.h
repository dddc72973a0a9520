// Sizes as partition names show them: "512 B", "64 MiB", "1.5 GiB".
#pragma once

#include <string>

std::string size_text(unsigned long long bytes);
