// Sorting a folder row of 1,000,000 children by each optional column (Accessed, Changed, Created,
// Mode, Owner, ID) against sorting the same rows by Modified, both in this process, in turn. The
// rows have read every optional column first (as when the columns are shown), and before each
// sort they are put back into the order of delivery by a sort by Size, so that every sort starts
// from the same order. Every column's values are spread over the rows in the same shuffled
// order, different from the order of delivery.
#include "bench_support.h"
#include "qv/widget/rows/extent_index.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/widget_impl.h"
#include "memory_items.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr int row_count = 1000000;

// A folder of row_count files, delivered in the order of their sizes, whose other values follow
// one shuffle of the rows.
item_spec big_folder()
{
    QList<item_spec> files;
    files.reserve(row_count);
    const QDateTime base(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);
    for (int n = 0; n < row_count; ++n) {
        const long long shuffled = (n * 7919LL) % row_count;
        const QByteArray name = "file_" + QByteArray::number(shuffled) + ".txt";
        const QByteArray modified =
            base.addSecs(shuffled).toString(Qt::ISODate).toLatin1();
        item_spec file = file_spec(name.constData(), static_cast<unsigned long long>(n),
                                   modified.constData());
        file.flags |= qv::flag_plain_name;
        const qv::instant at{base.toSecsSinceEpoch() + shuffled / 3,
                             static_cast<unsigned int>(shuffled % 3 * 1000)};
        for (qv::time_kind kind = qv::time_modified; kind <= qv::time_created; ++kind)
            file.times[kind] = at;
        // Fewer values than rows: ties, in the same order as the other columns.
        file.mode = qv::mode_regular | static_cast<unsigned int>(shuffled * 512 / row_count);
        file.user = static_cast<unsigned long long>(shuffled / 1000);
        file.group = static_cast<unsigned long long>(shuffled % 1000);
        file.number = static_cast<unsigned long long>(shuffled);
        files.append(file);
    }
    return folder_spec("folder", files);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    widget_impl::list_view view(nullptr);
    view.setColumnCount(tree_column_count);
    view.sortItems(size_column, Qt::AscendingOrder);
    extent_index index;
    auto* folder = new lvi(owned_item(make_item(big_folder())), &index, nullptr);
    view.addTopLevelItem(folder);
    // The columns shown before the folder opens: each row reads them as it is made.
    folder->want_columns(qv::all_optional_columns);
    folder->setOpen(true);

    const auto sorted_by = [&](int column) {
        view.sortItems(size_column, Qt::AscendingOrder);
        return milliseconds([&] { view.sortItems(column, Qt::AscendingOrder); });
    };
    const struct {
        int column;
        const char* title;
    } columns[] = {{accessed_column, "Accessed"}, {changed_column, "Changed"},
                   {created_column, "Created"},   {mode_column, "Mode"},
                   {owner_column, "Owner"},       {id_column, "ID"}};
    for (const auto& each : columns) {
        print_ratio(QString("sort 1,000,000 rows by %1").arg(each.title), "the same rows by Modified",
                    "1.0",
                    alternate([&] { return sorted_by(each.column); },
                              [&] { return sorted_by(modified_column); }));
    }
    return 0;
}
