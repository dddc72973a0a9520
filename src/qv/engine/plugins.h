// The process-wide list of loaded plug-in libraries, and the handles that keep it loaded.
#pragma once

#include "qv/engine/client_link.h"

#include <qv/item.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>

class open_info_impl;

// A handle on the plug-in list. Every handle counts as one use: the first use discovers and
// loads the libraries of the application's "plugins" folder, the last one unloads them. Handles
// are made and destroyed on one thread at a time (the UI thread), so the count has no lock.
class plugins {
public:
    // engine is the engine on whose behalf the wrappers made through this handle call open (not
    // owned); client leads to the trace sink while the plug-ins load or unload and to what the
    // plug-ins' callbacks objects pass calls to.
    plugins(qv::engine* engine, std::shared_ptr<const client_link> client);
    plugins(const plugins& other);
    plugins& operator=(const plugins&) = delete;
    ~plugins();

    std::size_t count() const;
    // The root item of the plug-in at index, wrapped; null when it has none. Owned by the caller.
    qv::item* root(std::size_t index) const;
    // Offers info first to the plug-ins whose id equals hint (a null hint skips that pass), then
    // to every plug-in; the first enumerator returned, wrapped, or null. Owned by the caller.
    // Exceptions from a plug-in's "open" leave the call.
    qv::enumerator<qv::item>* open(open_info_impl* info, const QString& hint) const;
    // The file names of the loaded plug-ins that open items ("archive.so"), in the order open
    // asks them: what a user is told was tried when nothing opened a file.
    static QStringList openers();

private:
    qv::engine* engine_;
    std::shared_ptr<const client_link> client_;
    // The client as it was when the handle was made: the trace sink of the unloading, which an
    // enumerator of root items may do after its engine has gone.
    qv::callbacks* sink_;
};
