// Jumps to a path on a folder of 100,000 entries, through create_widget as a host makes the
// explorer, each against opening that folder as the user does (expanding its row, the levels
// above already read) in the same process, in turn: a jump to the folder's middle file, and a
// jump with enter to the folder. A jump reads the levels along the path again, the folder's
// 100,000 entries among them, before it selects or enters. Once over the fixture plug-in with
// literal patterns, once over the local files plug-in on a real folder of empty files in a
// temporary directory.
#include "../tests/engine/common/plugin_folder.h"
#include "bench_support.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/widget_impl.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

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

// The steps, each timed alone: folder is the path that leads to the big folder (with its
// trailing separator, if the plug-in's patterns need one), file_path the one to its middle file.
struct jumps {
    widget_impl& explorer;
    const char* label;
    QString folder, file_path;

    // The jump reads the levels above the folder and selects its row; expanding it is timed.
    double open() const
    {
        if (!jump(explorer, folder, false))
            qFatal("%s: no folder at %s", label, qPrintable(folder));
        QTreeWidgetItem* row = explorer.view()->selectedItems().first();
        const double ms = milliseconds([&] { explorer.view()->expandItem(row); });
        if (row->childCount() != entry_count)
            qFatal("%s: the folder shows %d rows", label, row->childCount());
        return ms;
    }

    double to_file() const
    {
        return milliseconds([&] {
            if (!jump(explorer, file_path, false))
                qFatal("%s: no file at %s", label, qPrintable(file_path));
        });
    }

    double enter() const
    {
        return milliseconds([&] {
            if (!jump(explorer, folder, true)
                || explorer.view()->topLevelItemCount() != entry_count)
                qFatal("%s: entering %s failed", label, qPrintable(folder));
        });
    }
};

void measure(const jumps& on)
{
    const QString peer = QStringLiteral("opening the folder's row");
    print_ratio(
        QString("jump to a file in a folder of 100,000, reading it again (%1)").arg(on.label),
        peer, "-", alternate([&] { return on.to_file(); }, [&] { return on.open(); }));
    print_ratio(QString("jump with enter to a folder of 100,000 (%1)").arg(on.label), peer, "-",
                alternate([&] { return on.enter(); }, [&] { return on.open(); }));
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
    measure({*explorer, "fixture", "big/", "big/" + middle_file});
    measure({*explorer, "local files", files.path(), files.path() + '/' + middle_file});
    return 0;
}
