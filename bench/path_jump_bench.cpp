// Jumps to a path on a folder of 100,000 entries, through create_widget as a host makes the
// explorer: a jump to the middle file of the open folder, and a jump with enter to the folder,
// each printed as a ratio to the time of opening that folder (as the user does, by expanding its
// row) in the same process, the median of three rounds. Once over the fixture plug-in with literal patterns, once over the
// local files plug-in on a real folder of empty files in a temporary directory.
#include "../tests/engine/common/plugin_folder.h"
#include "bench_support.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

extern "C" qv::widget* create_widget(QWidget* parent, bool multi_select,
                                     qv::client_callbacks* sink);

namespace {

constexpr int entry_count = 100000;

QString file_name(int n)
{
    return QString::asprintf("file%06d.txt", n);
}

const QString middle_file = file_name(entry_count / 2);

// A disk holding the folder "big/" whose files are delivered out of order and shown by their
// plain names, so that the sort has work to do and the middle file is in the middle of the list.
QString fixture_description()
{
    QString text = QStringLiteral("item disk\n  folder\n  item big\n    folder\n    pattern big/\n");
    for (int n = 0; n < entry_count; ++n) {
        const QString name = file_name((n * 7919) % entry_count);
        text += "    item " + name + "\n      flags 4\n      pattern " + name + "\n";
    }
    return text;
}

void make_empty_files(const QString& folder)
{
    for (int n = 0; n < entry_count; ++n) {
        QFile file(folder + '/' + file_name(n));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot make %s", qPrintable(file.fileName()));
    }
}

bool jump(qv::widget& explorer, const QString& path, bool enter)
{
    return explorer.jump_to_path(path.toUtf8().constData(), enter);
}

struct ratios {
    double open_ms, into, enter;
};

// One round: folder is the path that leads to the big folder (with its trailing separator, if
// the plug-in's patterns need one), file_path the one to its middle file.
ratios measure_once(widget_impl& explorer, const char* label, const QString& folder,
                    const QString& file_path)
{
    // The jump reads the levels above the folder and selects its row; opening it is the base.
    if (!jump(explorer, folder, false))
        qFatal("%s: no folder at %s", label, qPrintable(folder));
    QTreeWidgetItem* row = explorer.view()->selectedItems().first();
    const double open = milliseconds([&] { explorer.view()->expandItem(row); });
    if (row->childCount() != entry_count)
        qFatal("%s: the folder shows %d rows", label, row->childCount());

    const double into = milliseconds([&] {
        if (!jump(explorer, file_path, false))
            qFatal("%s: no file at %s", label, qPrintable(file_path));
    });
    const double enter = milliseconds([&] {
        if (!jump(explorer, folder, true) || explorer.view()->topLevelItemCount() != entry_count)
            qFatal("%s: entering %s failed", label, qPrintable(folder));
    });
    return {open, into / open, enter / open};
}

// The median of each figure over a few rounds, against the noise of a shared machine.
void measure(widget_impl& explorer, const char* label, const QString& folder,
             const QString& file_path)
{
    constexpr int rounds = 3;
    std::vector<ratios> runs;
    for (int i = 0; i < rounds; ++i)
        runs.push_back(measure_once(explorer, label, folder, file_path));
    const auto median = [&runs](double ratios::*figure) {
        std::vector<double> values;
        for (const ratios& run : runs)
            values.push_back(run.*figure);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("%-12s %9.0f %19.3f %17.3f\n", label, median(&ratios::open_ms),
                median(&ratios::into), median(&ratios::enter));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plugin_folder plugins;
    plugins.add(QStringLiteral("disk.so"), fixture_description());
    if (!QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")))
        qFatal("cannot copy the local files plug-in");
    QTemporaryDir files;
    make_empty_files(files.path());

    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, nullptr));
    if (!explorer)
        qFatal("no explorer");
    std::printf("%d entries    open ms   jump into open / open   jump enter / open\n",
                entry_count);
    measure(*explorer, "fixture", "big/", "big/" + middle_file);
    measure(*explorer, "local files", files.path(), files.path() + '/' + middle_file);
    return 0;
}
