// One loaded plug-in library, and the process-wide list of them.
#pragma once

#include <qv/item.h>

#include <QLibrary>
#include <QString>

#include <memory>
#include <vector>

struct plugin {
    QString path; // absolute file path of the library
    std::unique_ptr<QLibrary> library;
    qv_root_fn root = nullptr;
    qv_open_fn open = nullptr;
    qv_unload_fn unload = nullptr;
    QString id; // null when the library exports no "id"
    unsigned int contract = 1; // what its "contract" export says; 1 without one
};

// The loaded plug-ins in discovery order, and how many handles use them.
struct plugin_list {
    std::vector<plugin> loaded;
    int users = 0;
};

// The one list of the process, made on first use.
plugin_list& process_plugins();

// Loads every plug-in library found under the application's "plugins" folder into the list,
// writing a trace for each library loaded and an exception trace for each that fails.
void discover_plugins(plugin_list& list);

// Calls every plug-in's "unload", writes a trace for each, and empties the list. The libraries
// stay mapped.
void unload_plugins(plugin_list& list);
