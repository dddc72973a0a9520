// One keystroke in the window's filter box over a folder of 100,000 shown rows (matching every
// name, hiding and showing rows, counting, laying the list out) against one plain pass of
// QTreeView::setRowHidden over the same rows, laid out alike. The rounds alternate the two in
// this process; the median and spread of each and the ratio of the medians are printed.
#include "bench_support.h"
#include "filter_bar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int row_count = 100000;
constexpr int rounds = 7;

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

struct summary {
    double median;
    double low;
    double high;
};

summary summarize(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

void print(const char* what, const summary& s)
{
    std::printf("%-28s median %8.1f ms  (%.1f to %.1f)\n", what, s.median, s.low, s.high);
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
    std::vector<double> filter_times, plain_times;
    for (int round = 0; round < rounds; ++round) {
        filter_times.push_back(milliseconds([&] {
            box.setText(keystrokes[round % keystrokes.size()]);
            QApplication::processEvents();
        }));
        plain_times.push_back(milliseconds([&] {
            plain_pass(*plain, plain->model()->index(0, 0), round);
            QApplication::processEvents();
        }));
    }
    const summary filter = summarize(filter_times);
    const summary baseline = summarize(plain_times);
    std::printf("%d rows, %d alternated rounds\n", row_count, rounds);
    print("filter keystroke", filter);
    print("plain setRowHidden pass", baseline);
    std::printf("ratio of medians: %.2f (spread %.2f to %.2f)\n", filter.median / baseline.median,
                filter.low / baseline.high, filter.high / baseline.low);
    return 0;
}
