// Remembering the explorer's columns: the sort column and order, and their widths when the user
// chose them.
#pragma once

#include <QByteArray>
#include <QObject>

class QHeaderView;
class QTreeView;

// The state of tree's columns, for restore_columns in a later run: the sort column and order,
// and with_widths also the widths.
QByteArray save_columns(const QTreeView& tree, bool with_widths);

// Gives tree the columns of state and sorts its rows by the restored column and order; a
// state that is empty or from another layout changes nothing. True when it restored widths.
bool restore_columns(QTreeView& tree, const QByteArray& state);

// Whether the widths of a header's columns are the user's own. The explorer fits its columns to
// what it shows until the user sets a width; widths it fitted must not come back in a later run
// as if they had been chosen, or the explorer would never fit them again.
class column_choice : public QObject {
public:
    // chosen: the widths now in header are the user's (restored from a run in which they were).
    // The header owns the object.
    column_choice(QHeaderView& header, bool chosen);

    // True once the user has dragged or double-clicked a section edge, until forget().
    bool chosen() const { return chosen_; }
    // The explorer was reset: it fits its columns again.
    void forget() { chosen_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handled_ = false; // a mouse button is down on the header
    bool chosen_;
};
