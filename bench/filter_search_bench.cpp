// The filter's search of a whole zip of 100,000 entries in 100 folders, as the user types into
// the filter box with the zip entered and its folders closed: from the start of the search to
// the first matches on the UI thread, and to its end, against listing the same zip with unzip -l
// and bsdtar -tf, each a whole process; and with the zip's row only selected, not entered, which
// makes the search read the zip first. Made through create_widget over the local files and
// archive plug-ins in the plugins folder beside it, on a zip made by zip(1).
#include "../tests/support/real_plugins.h"
#include "qv/widget/create_widget.h"
#include "bench_support.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

const char* const making =
    "mkdir nested && cd nested && for d in $(seq 100); do mkdir d$d; "
    "seq -f d$d/f%04g.txt 1000 | xargs touch; done && "
    "zip -q -0 -r ../nested.zip . && cd .. && rm -rf nested";

// Matches one name in a hundred, from the first folder on.
const char* const pattern = "f*5?7.txt";

struct search_times {
    double first_ms, end_ms;
};

search_times search(widget_impl& explorer)
{
    QElapsedTimer timer;
    double first_ms = -1;
    int found = 0;
    bool ended = false;
    const auto on_match = QObject::connect(
        &explorer, &widget_impl::name_search_matched, [&](const QStringList& paths) {
            if (first_ms < 0)
                first_ms = timer.nsecsElapsed() / 1e6;
            found += int(paths.size());
        });
    const auto on_end = QObject::connect(&explorer, &widget_impl::name_search_ended,
                                         [&](int status) { ended = status == 0; });
    timer.start();
    if (!explorer.start_name_search(QString::fromLatin1(pattern)))
        qFatal("the search did not start");
    wait_until([&] { return ended; });
    const double end_ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(on_match);
    QObject::disconnect(on_end);
    if (found != 1000)
        qFatal("the search found %d names, not 1000", found);
    return {first_ms, end_ms};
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
    run_process({"sh", "-c", making}, work.path());
    const QString zip = work.filePath("nested.zip");
    if (!explorer->jump_to_path(zip.toUtf8().constData(), true))
        qFatal("cannot enter the zip");

    std::vector<double> firsts;
    const auto first = [&] {
        const search_times times = search(*explorer);
        firsts.push_back(times.first_ms);
        return times.first_ms;
    };
    const auto whole = [&] { return search(*explorer).end_ms; };
    print_ratio("first matches of the filter's search of a zip of 100,000 entries",
                "unzip -l of the zip, a whole process", "-",
                alternate(first, [&] { return run_process({"unzip", "-l", zip}).ms; }));
    print_ratio("the filter's whole search of a zip of 100,000 entries",
                "bsdtar -tf of the zip, a whole process", "-",
                alternate(whole, [&] { return run_process({"bsdtar", "-tf", zip}).ms; }));
    firsts.erase(firsts.begin()); // the uncounted round
    const spread took = spread_of(firsts);
    print_note(QString::asprintf("first matches after %.1f ms (%.1f-%.1f) of the search; aim: "
                                 "200 ms; the pattern %s matches 1,000 names in 100 folders",
                                 took.median, took.low, took.high, pattern));

    // The zip's row selected, not entered: nothing of it has been read, so the search opens it.
    if (!explorer->jump_to_path(zip.toUtf8().constData(), false))
        qFatal("no row of the zip");
    print_ratio("first matches of the filter's search of the same zip, not entered before",
                "unzip -l of the zip, a whole process", "-",
                alternate([&] { return search(*explorer).first_ms; },
                          [&] { return run_process({"unzip", "-l", zip}).ms; }));
    return 0;
}
