// `quarvel --jump PATH [--enter] --export DIR`: what the context menu's Export would make of the
// row that PATH names (with --enter, of the rows shown inside it), exported without a window or
// a dialog. The summary goes to standard output, each file left out to standard error, the
// progress to standard error while it is a terminal, and the outcome is the exit status.
#pragma once

#include "terminal_progress.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class main_window;

struct export_request {
    QString path; // absolute and clean (see clean_path)
    bool enter = false;
    QString folder; // absolute and clean
    bool overwrite = false;
    std::optional<QString> password_file; // as typed
    bool manifest = false; // write the export's manifest into folder
};

// Exit statuses: everything was written; something was left out or failed; nothing could be
// done. The explorer's export_ended uses the same three.
enum export_status { export_complete = 0, export_partial = 1, export_impossible = 2 };

class command_line_export : public QObject {
    Q_OBJECT

public:
    // window holds the explorer (create_explorer has made it); it is never shown.
    command_line_export(main_window& window, export_request request);

    // The jump, the selection and the start of the export; the application quits with the
    // exit status once the export has ended, or at once (2) when there is nothing to export.
    // From the event loop.
    void start();

private slots:
    void show_progress(const QString& text);
    void finish(const QString& summary, const QStringList& left_out, int status);

private:
    // Checks the folder and hands the explorer the password; false, after the message, when
    // either fails.
    bool prepare();
    // Says why on standard error and quits with export_impossible.
    void give_up(const QString& reason);

    main_window& window_;
    const export_request request_;
    terminal_progress progress_;
};
