// The test exports of one copy of the fixture plug-in.
#pragma once

#include <QString>
#include <QStringList>

// Resolved on the library that the engine loads from the same path, so both see one set of
// counters (the process never unloads a library).
struct fixture_probe {
    long (*live_objects)();
    long (*destroy_count)();
    const char* (*counts)();
    const char* (*call_log)();
    void (*reset)();

    // The calls the copy received since it was added, one entry each.
    QStringList log() const;
};
