// Opening a folder row of 100,000 children in the explorer's list (reading the items, making the
// rows, one sort, fitting the columns) against inserting 100,000 plain QTreeWidgetItems with the
// same texts and sorting them once. Each side runs in a child process of its own so that its peak
// memory is its own; the parent prints both and their ratios.
#include "diagnostics/baselib.h"
#include "qv/widget/extent_index.h"
#include "qv/widget/icon_cache.h"
#include "qv/widget/lvi.h"
#include "qv/widget/timestamps.h"
#include "qv/widget/widget_impl.h"
#include "memory_items.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int row_count = 100000;

// A folder of row_count files named so that the sort has work to do, all with the same icon.
item_spec big_folder()
{
    QList<item_spec> files;
    files.reserve(row_count);
    for (int n = 0; n < row_count; ++n) {
        const QByteArray name = "file_" + QByteArray::number((n * 7919) % row_count) + ".txt";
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
    auto* folder = new lvi(qv::destroyable_ptr<qv::item>(make_item(spec)), &index, nullptr);
    view.addTopLevelItem(folder);
    view.expandItem(folder); // as the user opens it: the view reads the children, then fits
    std::fprintf(stderr, "icon file loads: %d\n", icon_file_loads());
}

void run_plain(QTreeWidget& view, const item_spec& spec)
{
    qv::destroyable_ptr<qv::item> source(make_item(spec));
    qv::destroyable_ptr<qv::enumerator<qv::item>> children(source->children());
    auto* folder = new QTreeWidgetItem(&view, QStringList{QStringLiteral("folder")});
    QList<QTreeWidgetItem*> rows;
    rows.reserve(row_count);
    const QString time = display_text(parse_rfc3339("2010-05-17T10:20:30Z"));
    for (int n = 0; n < row_count; ++n) {
        const qv::destroyable_ptr<qv::item> item(children->next());
        const QString prefix = QString::asprintf("%06d. ", n + 1);
        rows.append(new QTreeWidgetItem(QStringList{
            prefix + QString::fromUtf8(item->name()),
            GetFormattedSize(item->size(), false, false), time}));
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
        run_plain(view, folder);
    const qint64 elapsed = timer.elapsed();
    std::printf("%lld %ld\n", static_cast<long long>(elapsed), peak_rss_kib() - rss_before);
    return 0;
}

QList<double> measure(const QString& program, const QString& side)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {side});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        return run_side(QString::fromLatin1(argv[1]));

    const QString self = QCoreApplication::applicationFilePath();
    const QList<double> plain = measure(self, QStringLiteral("plain"));
    const QList<double> rows = measure(self, QStringLiteral("rows"));
    std::printf("%d children   time ms   peak memory KiB\n", row_count);
    std::printf("plain items   %7.0f   %15.0f\n", plain[0], plain[1]);
    std::printf("set_children  %7.0f   %15.0f\n", rows[0], rows[1]);
    std::printf("ratio         %7.2f   %15.2f\n", rows[0] / plain[0], rows[1] / plain[1]);
    return 0;
}
