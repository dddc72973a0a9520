// `quarvel --jump PATH --list-csv FILE [--hashes]`: the listing of every row below PATH written
// as the CSV file of an export's manifest, without a window or a dialog.
#pragma once

#include <QString>

class main_window;

// Shows PATH's contents as the tree of window's explorer (create_explorer has made it; it is
// never shown) and writes their listing into file (both absolute and clean), with the files'
// digests when hashes is set. Returns the exit status: 0 written, 2 not (the reason on standard
// error).
int list_csv_at(main_window& window, const QString& path, const QString& file, bool hashes);
