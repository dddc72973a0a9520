// A walk over an archive held in memory, through the plug-in's open as the engine calls it: every
// entry listed, every file read to its end in order, and a small file read once more out of
// order. Shared by the fuzz target and the regression cases of its findings.
#pragma once

#include <string>

// Opens data through the archive plug-in and walks it; the traces, concatenated. password
// answers the first prompt (a second one is cancelled).
std::string walk_archive(const std::string& data, const std::string& password = "x");
