// Opening a folder row of 1,000,000 children in the explorer's list (reading the items, making
// the rows, one sort, fitting the columns) against inserting 1,000,000 plain QTreeWidgetItems with
// the same texts (the name with its ordinal prefix, the size and the time) and sorting them once.
// The explorer's rows make their texts when they are shown; plain items must hold them: once each
// made per row, once with the one time text that all these rows share formatted only once. Each
// side runs in a child process of its own, so that its peak memory is its own, the two in turn;
// the child times its work and its peak memory's growth itself, without its start.
#include "bench_support.h"
#include "diagnostics/baselib.h"
#include "qv/widget/rows/extent_index.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/rows/timestamps.h"
#include "qv/widget/widget_impl.h"
#include "memory_items.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int row_count = 1000000;

// A folder of row_count files named so that the sort has work to do, all with the same icon.
item_spec big_folder()
{
    QList<item_spec> files;
    files.reserve(row_count);
    for (int n = 0; n < row_count; ++n) {
        const QByteArray name = "file_" + QByteArray::number((n * 7919LL) % row_count) + ".txt";
        item_spec file = file_spec(name.constData(), static_cast<unsigned long long>(n) * 37,
                                   "2010-05-17T10:20:30Z");
        file.has_icon = true;
        file.icon_name = "file.xpm";
        files.append(file);
    }
    return folder_spec("folder", files);
}

long peak_rss_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void run_rows(QTreeWidget& view, const item_spec& spec)
{
    extent_index index;
    auto* folder = new lvi(owned_item(make_item(spec)), &index, nullptr);
    view.addTopLevelItem(folder);
    view.expandItem(folder); // as the user opens it: the view reads the children, then fits
}

// With shared_time, every row holds one time text formatted once (all the rows have the same
// time): the least a plain widget could do for these texts; without it, each row's own.
void run_plain(QTreeWidget& view, const item_spec& spec, bool shared_time)
{
    const QString time = display_text(parse_rfc3339(spec.children->first().modified.constData()));
    qv::destroyable_ptr<qv::item> source(make_item(spec));
    qv::destroyable_ptr<qv::enumerator<qv::item>> children(source->children());
    auto* folder = new QTreeWidgetItem(&view, QStringList{QStringLiteral("folder")});
    QList<QTreeWidgetItem*> rows;
    rows.reserve(row_count);
    for (int n = 0; n < row_count; ++n) {
        const qv::destroyable_ptr<qv::item> item(children->next());
        const QString prefix = QString::asprintf("%07d. ", n + 1);
        rows.append(new QTreeWidgetItem(QStringList{
            prefix + QString::fromUtf8(item->name()),
            GetFormattedSize(item->size(), false, false),
            shared_time ? time : display_text(parse_rfc3339(item->modified()))}));
    }
    folder->addChildren(rows);
    folder->sortChildren(0, Qt::AscendingOrder);
    folder->setExpanded(true);
}

// One side in this process: prints "<milliseconds> <peak KiB growth>".
int run_side(const QString& side)
{
    const item_spec folder = big_folder();
    // The explorer's own list view for the rows, a plain one for the baseline.
    const bool rows = side == QLatin1String("rows");
    std::unique_ptr<QTreeWidget> list(rows ? new widget_impl::list_view(nullptr) : new QTreeWidget);
    QTreeWidget& view = *list;
    view.setColumnCount(3);
    view.sortItems(0, Qt::AscendingOrder);
    const long rss_before = peak_rss_kib();
    QElapsedTimer timer;
    timer.start();
    if (rows)
        run_rows(view, folder);
    else
        run_plain(view, folder, side == QLatin1String("plain-shared-time"));
    std::printf("%.1f %ld\n", timer.nsecsElapsed() / 1e6, peak_rss_kib() - rss_before);
    return 0;
}

// One side in a child process: its milliseconds; its peak memory's growth goes to peaks.
double side(const QString& name, std::vector<double>& peaks)
{
    QByteArray output;
    run_process({QCoreApplication::applicationFilePath(), name}, QString(), &output);
    const QList<QByteArray> fields = output.trimmed().split(' ');
    peaks.push_back(fields.value(1).toDouble() * 1024 / row_count);
    return fields.value(0).toDouble();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        return run_side(QString::fromLatin1(argv[1]));

    std::vector<double> rows_peaks, plain_peaks, ignored;
    print_ratio("open a folder of 1,000,000 rows", "plain QTreeWidgetItems, texts made per row",
                "1.1",
                alternate([&] { return side("rows", rows_peaks); },
                          [&] { return side("plain", plain_peaks); }));
    print_ratio("open a folder of 1,000,000 rows", "plain QTreeWidgetItems, one shared time text",
                "1.1",
                alternate([&] { return side("rows", ignored); },
                          [&] { return side("plain-shared-time", ignored); }));
    print_note(QString::asprintf("a folder of 1,000,000 rows at peak: %.0f bytes per row, plain "
                                 "items with their texts %.0f (aim: 800)",
                                 spread_of(rows_peaks).median, spread_of(plain_peaks).median));
    return 0;
}
