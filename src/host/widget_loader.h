// Finds the explorer's entry point in libqv_widget.so beside the executable.
#pragma once

#include <qv/widget.h>

#include <QString>

// The library's file name, for messages.
inline const char* const widget_library_name = "libqv_widget.so";

// create_widget from libqv_widget.so in the application's folder; null, with the reason in
// *error, when the library cannot be loaded or lacks the function. The library stays loaded for
// the rest of the process: the explorer's objects and code live in it.
qv_create_widget_fn load_create_widget(QString* error);
