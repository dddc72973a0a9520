// The named files that the export writes before they get their final names, where a file
// cannot be written without a name (a file system without unnamed files) or is about to replace
// another: hidden, in the folder of the file they become, named ".quarvel-XXXXXX.part" and
// marked as the export's own with an extended attribute (and locked while written), so that the
// sweep of an interrupted export's leftovers never takes a file of the user's that only looks like
// one. Worker thread.
#pragma once

#include "qv/widget/export/target_folder.h"

#include <QByteArray>
#include <QStringList>

struct partial_file {
    QByteArray name;
    int handle; // open for reading and writing
};

// A new marked partial file in folder. Throws error_win32 when none can be made there.
partial_file create_partial_file(const target_folder& folder);

// Gives the unnamed file whose handle is at handle_path a marked partial file's name in folder,
// and returns that name. Throws error_win32.
QByteArray link_as_partial_file(const target_folder& folder, int handle,
                                const QByteArray& handle_path);

// A new symbolic link to target under a partial file's name in folder, which the caller renames
// over the link's final name at once (a link cannot carry the mark); returns that name. Throws
// error_win32.
QByteArray create_partial_link(const target_folder& folder, const QByteArray& target);

// Takes the mark off a file that has its final name: it is the user's now.
void unmark_partial_file(int handle);

// Removes the partial files that an export which ended before its time (killed, or the power
// gone) left in folder: regular files of that name with the mark, which no running export
// holds. Nothing is opened in a way that could block (a FIFO of that name). Returns the paths of
// those that could not be removed.
QStringList remove_leftover_partial_files(const target_folder& folder);
