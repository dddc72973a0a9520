// One keystroke in the window's filter box over a folder of 100,000 shown rows (matching every
// name, hiding and showing rows, counting, laying the list out) against one plain pass of
// QTreeView::setRowHidden over the same rows, laid out alike, the two alternated in this process.
#include "bench_support.h"
#include "filter_bar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace {

constexpr int row_count = 100000;

QTreeWidgetItem* big_folder(QTreeWidget& view)
{
    auto* folder = new QTreeWidgetItem(&view, QStringList{QStringLiteral("folder")});
    QList<QTreeWidgetItem*> rows;
    rows.reserve(row_count);
    for (int n = 0; n < row_count; ++n)
        rows.append(new QTreeWidgetItem(
            QStringList{QStringLiteral("file_%1.txt").arg((n * 7919) % row_count)}));
    folder->addChildren(rows);
    folder->setExpanded(true);
    return folder;
}

// Every row's hidden state set, half of them changed from the pass before.
void plain_pass(QTreeWidget& view, const QModelIndex& folder, int round)
{
    for (int i = 0; i < row_count; ++i)
        view.setRowHidden(i, folder, (i + round) % 2 == 0);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new filter_bar(&window);
    auto* filtered = new QTreeWidget(&window);
    auto* plain = new QTreeWidget(&window);
    layout->addWidget(bar);
    layout->addWidget(filtered);
    layout->addWidget(plain);
    big_folder(*filtered);
    big_folder(*plain);
    window.resize(800, 900);
    window.show();
    bar->set_tree(filtered);
    bar->open();
    QLineEdit& box = *bar->findChild<QLineEdit*>();
    QApplication::processEvents();

    // Typing a name one character at a time, then starting again.
    const QStringList keystrokes{"f", "fi", "file_1", "file_12", "file_123", "file_1234", "1?3",
                                 "*4.t"};
    int typed = 0, passes = 0;
    const paired_runs runs = alternate(
        [&] {
            return milliseconds([&] {
                box.setText(keystrokes[typed++ % keystrokes.size()]);
                QApplication::processEvents();
            });
        },
        [&] {
            return milliseconds([&] {
                plain_pass(*plain, plain->model()->index(0, 0), passes++);
                QApplication::processEvents();
            });
        });
    print_ratio(QStringLiteral("filter keystroke over 100,000 rows"),
                QStringLiteral("one plain setRowHidden pass"), QStringLiteral("-"), runs);
    print_note(QStringLiteral("filter keystroke over 100,000 rows: median %1 ms (aim: under 100)")
                   .arg(spread_of(runs.ours).median, 0, 'f', 1));
    return 0;
}
