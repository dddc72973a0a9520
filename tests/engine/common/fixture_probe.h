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
    long (*entries_given)();     // items its enumerators yielded; any thread
    long (*overlapping_calls)(); // calls begun while another thread was inside it

    // The calls the copy received since it was added, one entry each.
    QStringList log() const;
};
