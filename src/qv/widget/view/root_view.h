// The state in which one row's children are shown as the list's top level, with the normal
// top-level rows set aside.
#pragma once

#include <QList>

class lvi;
class QTreeWidget;
class QTreeWidgetItem;

// Rows that leave the list lose what the view kept for them (open state, selection); rows keep
// their own open state and a selection given while they are set aside, and the root view shows
// both again when they return. Each operation walks the moved rows once.
class root_view {
public:
    root_view() = default;
    root_view(const root_view&) = delete;
    root_view& operator=(const root_view&) = delete;
    // Deletes the rows still set aside (they are not in the list, so clearing it missed them).
    ~root_view();

    bool active() const { return !stash_.isEmpty(); }
    // The row whose children are the top level now; null for the normal top level.
    lvi* shown_row() const { return shown_row_; }
    // Sets every top-level row of view aside; the list is left empty.
    void stash_top_level(QTreeWidget& view);
    // Makes row's children the top level of view, with root decoration only when one of them
    // can be opened.
    void show_as_root(QTreeWidget& view, lvi& row);
    // row of view has opened: a shown row that opens (an entered file, say) needs the root
    // decoration to be closed again.
    void row_opened(QTreeWidget& view, const QTreeWidgetItem& row);
    // Back to the normal top level: the shown rows return under their row.
    void restore_root(QTreeWidget& view);
    // Selects row, which is set aside, once it returns to the list.
    void keep_selection(lvi& row);
    // Drops the selections kept for set-aside rows (a single selection replaces them).
    void forget_kept_selection();
    // Deletes the rows set aside and forgets them.
    void clear();
    // The row above row in the tree as the plug-ins gave it: its parent, or for a row at the top
    // of the list while a row's children are shown there, that row; null for a top-level row.
    lvi* parent_of(const lvi& row) const;
    // The normal top-level rows while they are set aside; empty while they are in the list.
    const QList<QTreeWidgetItem*>& set_aside() const { return stash_; }

private:
    lvi* shown_row_ = nullptr;
    QList<QTreeWidgetItem*> stash_; // owning while set aside
    bool saved_root_decoration_ = true;
};
