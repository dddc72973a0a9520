// The plugins folder beside the test executable, which the engine's discovery scans, filled for
// each test with copies of the fixture plug-in and the descriptions beside them.
#pragma once

#include "fixture_probe.h"

#include <QString>
#include <QStringList>

enum class fixture_variant { full, no_load, no_id, no_root, no_open };

class plugin_folder {
public:
    // Removes what an earlier run left; the folder itself is made by the first add.
    plugin_folder();
    // Removes the folder and everything in it.
    ~plugin_folder();
    plugin_folder(const plugin_folder&) = delete;
    plugin_folder& operator=(const plugin_folder&) = delete;

    static QString path();
    // The absolute path of name (which may hold sub-folders) inside the folder.
    static QString path_of(const QString& name);
    // The trace prefix of the plug-in copy name: its path and "> ".
    static QString prefix_of(const QString& name);

    // Copies the fixture variant to name and writes description beside it (none when it is
    // empty: the copy then holds one root item named after its file). The copy's counters start
    // at zero. Returns the copy's absolute path.
    //
    // The loader keeps a library mapped under its path for the life of the process, so a path
    // must not be used for two variants; that is a mistake in the test and stops the run.
    QString add(const QString& name, const QString& description = QString(),
                fixture_variant variant = fixture_variant::full);
    // Writes bytes that are not a library under name.
    QString add_garbage(const QString& name);

    fixture_probe probe(const QString& name) const;
    // Empty when every object that each copy made has been destroyed exactly once; otherwise a
    // report of the copies whose counts disagree.
    QString unreleased() const;

private:
    QStringList copies_;
};
