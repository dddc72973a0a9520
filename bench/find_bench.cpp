// Find below a zip of 100,000 entries against entering that zip, in the same process, in turn:
// the search opens the zip through the plug-ins and walks every entry, matching each name; the
// enter opens it and makes the rows of its top level. Once with the entries in one folder (the
// enter makes 100,000 rows), once in 100 folders of 1,000 (the enter makes 100 rows, the search
// lists each folder). Made through create_widget over the local files and archive plug-ins in
// the plugins folder beside it, on zips made by zip(1) in a temporary directory.
#include "../tests/support/real_plugins.h"
#include "qv/widget/create_widget.h"
#include "bench_support.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/dialogs/progr.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct sample {
    QString label, file, making;
};

QList<sample> samples()
{
    return {
        {"zip of 100,000 entries in one folder", "flat.zip",
         "mkdir flat && cd flat && seq -f f%06g.txt 100000 | xargs touch && "
         "zip -q -0 -r ../flat.zip . && cd .. && rm -rf flat"},
        {"zip of 100,000 entries in 100 folders", "nested.zip",
         "mkdir nested && cd nested && for d in $(seq 100); do mkdir d$d; "
         "seq -f d$d/f%04g.txt 1000 | xargs touch; done && "
         "zip -q -0 -r ../nested.zip . && cd .. && rm -rf nested"},
    };
}

lvi* row_at(widget_impl& explorer, const QString& path)
{
    if (!explorer.jump_to_path(path.toUtf8().constData(), false))
        qFatal("no row at %s", qPrintable(path));
    return static_cast<lvi*>(explorer.view()->selectedItems().first());
}

double search(widget_impl& explorer, lvi& row)
{
    search_request request;
    request.text = QStringLiteral("f*5?7.txt");
    std::optional<search_result> result;
    const double ms = milliseconds([&] { result = explorer.find_below(row, request); });
    if (!result || result->visited < 100000 || result->matches.empty())
        qFatal("the search did not walk the zip");
    return ms;
}

double enter(widget_impl& explorer, lvi& row)
{
    row.clear_children();
    const double ms = milliseconds([&] {
        explorer.launch([&explorer, at = &row](cancel_token& cancel) {
            explorer.enter_item(at, cancel);
        });
        wait_until(
            [&] { return !explorer.progress_dialog()->isVisible() && row.childCount() > 0; });
    });
    row.clear_children();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!lay_out_plugins({QV_LOCALFS_PLUGIN, QV_ARCHIVE_PLUGIN}))
        qFatal("cannot copy the plug-ins");
    QTemporaryDir work;
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, nullptr));
    if (!explorer)
        qFatal("no explorer");
    for (const sample& each : samples()) {
        run_process({"sh", "-c", each.making}, work.path());
        lvi& row = *row_at(*explorer, work.filePath(each.file));
        print_ratio("find below a " + each.label, "entering it", "2",
                    alternate([&] { return search(*explorer, row); },
                              [&] { return enter(*explorer, row); }));
    }
    print_note("the search matches every name against a pattern with wildcards, containers on "
               "the way not entered");
    return 0;
}
