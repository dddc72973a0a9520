/*
 * Writes the listing below a path in one synchronous run and returns the exit status. list_csv_at
 * checks that the explorer can save listings, jumps to the path and saves; each failure leaves
 * through give_up, which prints the reason and supplies status 2.
 */
#include "command_line_listing.h"

#include "main_window.h"
#include "print_line.h"

#include <QCoreApplication>

#include <qv/widget.h>

#include <cstdio>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("command_line_listing", text);
}

int give_up(const QString& reason)
{
    print_line(stderr, QStringLiteral("quarvel: ") + reason);
    return 2;
}

} // namespace

int list_csv_at(main_window& window, const QString& path, const QString& file, bool hashes)
{
    // An explorer library older than the host has no save_listing: its slot must not be called.
    qv::widget* explorer = window.explorer();
    if (explorer->metaObject()->indexOfSignal("listing_saved(QString,int)") < 0)
        return give_up(tr("This explorer library cannot write listings."));
    // Entering makes the contents of path the whole tree, which is what gets listed.
    if (!window.jump(path, /*enter=*/true))
        return give_up(tr("Path not found: %1").arg(path));
    const qv::listing_outcome outcome = explorer->save_listing(file, false, hashes);
    if (outcome.status != 0)
        return give_up(outcome.text);
    print_line(stdout, outcome.text);
    std::fflush(stdout);
    return 0;
}
