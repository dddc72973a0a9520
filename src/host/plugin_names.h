// How the log pane names a plug-in.
#pragma once

#include <QString>

// line with the prefix of a plug-in's lines ("/path/to/plugins/archive.so> ...") named by the
// library's file name alone ("archive.so> ..."), as are the libraries of the plug-ins that load
// and unload; other lines unchanged.
QString with_plugin_file_names(const QString& line);
