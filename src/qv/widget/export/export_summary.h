// The word after an export: what it wrote and where, what it skipped, what it warns of, and a
// button that shows the folder in the file manager.
#pragma once

#include "qv/widget/export/export_tally.h"

#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

struct export_summary {
    // How the export ended: at its end, cancelled by the user (what was written so far stays),
    // or stopped by a failure.
    enum class ending { complete, cancelled, failed };

    QString folder; // where the export wrote
    export_tally done;
    QStringList warnings; // each a paragraph of its own
    // Each file or folder that the export did not write, as "path: why" (the path below folder).
    QStringList left_out = {};
    ending end = ending::complete;
    // The names of the manifest's files in folder; empty when none was written.
    QStringList manifest = {};

    // "Exported 12 files and 3 folders (4.2 MiB) to /home/a/out." (or, for an export that did
    // not go to its end, why and what it kept), then the skipped files and the warnings, each
    // after a blank line. Translated in the context "widget_impl".
    QString text() const;
};

// Shows summary in a box over parent that does not block the window (the export has ended; the
// user reads it when they like), named "export_summary", with "Show &Folder" (which opens the
// folder with the desktop's file manager and leaves the box up) and "OK". It deletes itself when
// closed, or with parent; it closes the summary of an earlier export over parent. UI thread.
QMessageBox* show_export_summary(QWidget* parent, const export_summary& summary);
