/*
 * Runs one export without a window and ends the application with its exit status. start() has
 * prepare() check the explorer library, the folder and the password, then jumps to the path,
 * connects the explorer's signals and starts the export. The explorer reports back through
 * show_progress() and finish(), and finish() quits; each earlier failure goes through give_up()
 * instead.
 */
#include "command_line_export.h"

#include "main_window.h"
#include "password_file.h"
#include "print_line.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <qv/widget.h>

#include <cstdio>
#include <utility>

namespace {

// The signal by which an explorer that can export for the host is known.
constexpr const char* ended_signal = "export_ended(QString,QStringList,int)";
// The signal by which an explorer that writes manifests is known.
constexpr const char* manifest_signal = "export_manifest_chosen(bool)";

} // namespace

command_line_export::command_line_export(main_window& window, export_request request)
    : window_(window), request_(std::move(request)), progress_(stderr)
{
}

void command_line_export::start()
{
    if (!prepare())
        return;
    if (!window_.jump(request_.path, request_.enter)) {
        give_up(tr("Path not found: %1").arg(request_.path));
        return;
    }
    qv::widget* explorer = window_.explorer();
    // Connected before export_to() is called, so that no progress or end is missed. SIGNAL and
    // SLOT match the signatures as text at run time.
    connect(explorer, SIGNAL(export_progressed(QString)), this, SLOT(show_progress(QString)));
    connect(explorer, SIGNAL(export_ended(QString,QStringList,int)), this,
            SLOT(finish(QString,QStringList,int)));
    // Without --enter the row that the jump went to is the one to export; with it the rows now
    // shown must be selected first.
    const bool selected = !request_.enter || window_.select_shown_rows();
    if (!selected || !explorer->export_to(request_.folder, request_.overwrite))
        give_up(request_.enter
                    ? tr("Nothing to export inside %1: it shows no rows that can be exported.")
                          .arg(request_.path)
                    : tr("Nothing to export at %1: its row cannot be exported.")
                          .arg(request_.path));
}

bool command_line_export::prepare()
{
    // An explorer library older than the host has no export_to: its slot must not be called.
    qv::widget* explorer = window_.explorer();
    // indexOfSignal() returns -1 for a signature it does not know, and the text must be in
    // normalized form, without spaces.
    if (explorer->metaObject()->indexOfSignal(ended_signal) < 0) {
        give_up(tr("This explorer library cannot export from the command line."));
        return false;
    }
    const bool manifests = explorer->metaObject()->indexOfSignal(manifest_signal) >= 0;
    if (request_.manifest && !manifests) {
        give_up(tr("This explorer library cannot write a manifest."));
        return false;
    }
    // Called with false too, so the request decides either way, but only on a library that knows
    // manifests.
    if (manifests)
        explorer->set_export_manifest(request_.manifest);
    if (!QFileInfo(request_.folder).isDir()) {
        give_up(tr("The export folder %1 is not an existing folder.").arg(request_.folder));
        return false;
    }
    if (!request_.password_file)
        return true;
    QString error;
    std::optional<QString> password = read_password_file(*request_.password_file, &error);
    if (!password) {
        give_up(error);
        return false;
    }
    explorer->set_unattended_password(*password);
    wipe_password(*password);
    return true;
}

void command_line_export::give_up(const QString& reason)
{
    print_line(stderr, QStringLiteral("quarvel: ") + reason);
    // exit() has an effect only while the event loop runs, which is why start() must be called
    // from it. It also returns, so callers must return after give_up().
    QCoreApplication::exit(export_impossible);
}

void command_line_export::show_progress(const QString& text)
{
    progress_.show(text);
}

void command_line_export::finish(const QString& summary, const QStringList& left_out, int status)
{
    progress_.clear();
    print_line(stdout, summary);
    // Flushed before the left-out files are written, so that the summary comes first when both
    // streams go to the same place.
    std::fflush(stdout);
    for (const QString& entry : left_out)
        print_line(stderr, QStringLiteral("quarvel: left out: ") + entry);
    QCoreApplication::exit(status);
}
