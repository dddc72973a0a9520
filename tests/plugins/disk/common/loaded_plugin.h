// A plug-in library loaded on its own, as the engine loads it, for the suites that hand the disk
// image plug-in local files without the engine.
#pragma once

#include <qv/item.h>

#include <QLibrary>
#include <QtTest>

class loaded_plugin {
public:
    // Loads the library at path, resolves its entry points and calls its load: for
    // initTestCase().
    void load(const QString& path)
    {
        library_.setFileName(path);
        QVERIFY2(library_.load(), qPrintable(library_.errorString()));
        auto load = reinterpret_cast<qv_load_fn>(library_.resolve("load"));
        open = reinterpret_cast<qv_open_fn>(library_.resolve("open"));
        unload_ = reinterpret_cast<qv_unload_fn>(library_.resolve("unload"));
        QVERIFY(load && open && unload_ && load());
    }

    // Calls the library's unload when load found it: for cleanupTestCase().
    void unload()
    {
        if (unload_)
            unload_();
    }

    // Another entry point of the library, or null.
    QFunctionPointer resolve(const char* symbol) { return library_.resolve(symbol); }

    qv_open_fn open = nullptr;

private:
    QLibrary library_;
    qv_unload_fn unload_ = nullptr;
};
