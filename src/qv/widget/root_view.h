// The state in which one row's children are shown as the list's top level, with the normal
// top-level rows set aside.
#pragma once

#include <QList>

class lvi;
class QTreeWidget;
class QTreeWidgetItem;

class root_view {
public:
    root_view() = default;
    root_view(const root_view&) = delete;
    root_view& operator=(const root_view&) = delete;
    // Deletes the rows still set aside (they are not in the list, so clearing it missed them).
    ~root_view();

    bool active() const { return !stash_.isEmpty(); }
    // Sets every top-level row of view aside; the list is left empty.
    void stash_top_level(QTreeWidget& view);
    // Makes row's children the top level of view, without root decoration.
    void show_as_root(QTreeWidget& view, lvi& row);
    // Back to the normal top level: the shown rows return under their row.
    void restore_root(QTreeWidget& view);
    // Deletes the rows set aside and forgets them.
    void clear();

private:
    lvi* shown_row_ = nullptr;
    QList<QTreeWidgetItem*> stash_; // owning while set aside
    QList<QTreeWidgetItem*> stash_open_; // the rows among them that were open
    bool saved_root_decoration_ = true;
};
