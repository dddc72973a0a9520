// The box above the tree that narrows the shown rows to the names that match it.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTreeWidget;
class row_filter;

// Hidden until the user asks for it (open()); Escape in the box clears it and hides it again.
// The rows are filtered anew on every change of the text and whenever the tree asks (refilter),
// since newly read rows come unfiltered.
class filter_bar : public QWidget {
    Q_OBJECT

public:
    explicit filter_bar(QWidget* parent);
    ~filter_bar() override;

    // The tree whose rows the box filters; null before the explorer is there.
    void set_tree(QTreeWidget* tree);
    // Shows the box and puts the cursor in it, its text selected.
    void open();
    // Empties the box, shows every row and hides the box.
    void close_filter();
    // Filters the tree's rows by the box's text again.
    void refilter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    QLabel* count_;
    QTreeWidget* tree_ = nullptr;
    std::unique_ptr<row_filter> filter_; // of tree_
};
