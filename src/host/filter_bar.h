// The box above the tree that narrows the shown rows to the names that match it, and lists the
// matches below the place shown that no open row shows yet.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QTreeWidget;
class row_filter;
namespace qv {
class widget;
}

// Hidden until the user asks for it (open()); Escape in the box clears it and hides it again.
// The rows are filtered anew on every change of the text and whenever the tree asks (refilter),
// since newly read rows come unfiltered. Shortly after the text last changed, the explorer
// searches the whole tree below the place shown for it in the background; the matches fill the
// list below the box as they come, and choosing one asks the window to go there
// (match_chosen). A change of the text starts that search anew, closing the box cancels it.
class filter_bar : public QWidget {
    Q_OBJECT

public:
    explicit filter_bar(QWidget* parent);
    ~filter_bar() override;

    // The tree whose rows the box filters; null before the explorer is there.
    void set_tree(QTreeWidget* tree);
    // The explorer that searches below the place shown; without one, or with one too old to
    // search, only the open rows are filtered.
    void set_explorer(qv::widget* explorer);
    // Shows the box and puts the cursor in it, its text selected.
    void open();
    // Empties the box, shows every row and hides the box.
    void close_filter();
    // Filters the tree's rows by the box's text again.
    void refilter();

signals:
    // The user chose a match of the search (double-click or Return in the list): path as
    // jump_to_path reads paths.
    void match_chosen(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void add_matches(const QStringList& paths);
    void search_ended(int status);

private:
    void text_changed();
    void start_search();
    void stop_search();
    void choose(QListWidgetItem* match);
    void show_search_state(const QString& text);
    void show_progress();

    QLineEdit* box_;
    QLabel* count_;
    QLabel* search_state_;
    QListWidget* matches_;
    QTimer* pause_; // the pause in typing after which the search starts
    QTreeWidget* tree_ = nullptr;
    qv::widget* explorer_ = nullptr; // null where it cannot search
    bool searching_ = false;
    std::unique_ptr<row_filter> filter_; // of tree_
};
