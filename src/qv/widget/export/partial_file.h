// The files that the export writes before they get their names: hidden, in the folder of the
// file that they become, and named so that they are recognisably the export's own
// (".quarvel-XXXXXX.part"). Worker thread.
#pragma once

#include "platform/win32_types.h"

#include <QString>
#include <QStringList>

struct partial_file {
    QString path;
    HANDLE handle; // open for writing, held by this handle alone
};

// A new partial file in folder. Throws error_win32 when none can be created there.
partial_file create_partial_file(const QString& folder);

// Whether name is the name of a partial file.
bool is_partial_file_name(const QString& name);

// Removes the partial files that an export which ended before its time (killed, or the power
// gone) left in folder; those that a running export holds stay. Returns the paths of the ones
// that could not be removed.
QStringList remove_leftover_partial_files(const QString& folder);
