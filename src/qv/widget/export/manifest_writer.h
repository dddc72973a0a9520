// The manifest of an export, written into the folder the user chose once the export has ended:
// quarvel-manifest-<UTC time>.sha256, which `sha256sum -c` run in that folder verifies, and
// quarvel-manifest-<UTC time>.csv, one row per file and folder written or left out (the columns
// are documented in the README). Worker thread.
#pragma once

#include "qv/widget/export/manifest_entry.h"
#include "qv/widget/export/target_folder.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// The comment lines ("# name: value") at the top of the CSV file.
struct manifest_header {
    QString program; // name and version
    qv::instant exported{}; // when the export began
    QStringList sources;    // the paths of what was exported
    QString destination; // none for a listing
    // What each image on the way says of itself (stored hashes, case number, ...), each written
    // as "# image: name = value"; each image's facts follow a "path" fact that names it.
    QList<QPair<QString, QString>> image_facts;
};

// The CSV file's header row.
extern const char* const manifest_columns;

// The CSV file's text: the comment lines, the header row and a row for each of rows.
QByteArray manifest_csv(const manifest_header& header, const std::vector<manifest_entry>& rows);

// Writes both files into folder under names that no file there has yet; their names. Throws
// error_win32 when either cannot be written.
QStringList write_manifest(const target_folder& folder, const manifest_header& header,
                           const std::vector<manifest_entry>& rows);
