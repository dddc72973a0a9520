// Whether an export would write into one of the local folders it reads: a folder exported into
// itself or one of its own subfolders lists the folders it has just made and never ends.
#pragma once

#include <QByteArray>
#include <QString>

class lvi;
class root_view;

// The local file or folder that row shows: an entry of the local file system reached from its
// root "/" through folders only (no entered file on the way), as its path (the names' bytes as
// the plug-in gives them, see qv/name_escape.h, mapped back to the bytes of the file system);
// empty for every other row. Asks the items; UI thread.
QByteArray local_path_of(const lvi& row, const root_view& shown);

// Whether the local folder destination is folder or lies inside it. The folders are compared as
// the file system knows them, so that neither a link nor another mount of the same file system
// (a bind mount of folder or of one of its subfolders) hides it.
bool is_within_folder(const QString& destination, const QByteArray& folder);
