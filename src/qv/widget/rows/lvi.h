// One row of the explorer's tree: one qv::item with its name, size, time and icon.
#pragma once

#include "qv/widget/rows/entry_attributes.h"
#include "qv/widget/rows/icon_cache.h"
#include "qv/widget/rows/tree_column.h"
#include "qv/widget/rows/owned_item.h"

#include <qv/item.h>

#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QTreeWidgetItem>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class extent_index;
struct child_list;
class QTreeWidget;

// The role of the "Name" cell under which a row gives its name as the plug-in wrote it, as paths
// name the row; the cell's text may be its translation. Qt::UserRole, which a host can ask for.
constexpr int path_name_role = Qt::UserRole;

// A row reads its children from its item only when it is first opened (or when an operation hands
// them over with take_children); closed folders cost nothing. Child rows are numbered in the order
// the plug-in delivered them. The cell texts of "Size" and "Modified" are made when they are
// shown, from the values the row keeps. The optional columns' values are read from the item only
// for the columns the row is told to want, and child rows want what their parent wants. UI
// thread only.
class lvi : public QTreeWidgetItem {
public:
    // A top-level row, not yet in a list: the caller adds it. It shows neither size nor extents.
    // sink (may be null) is the trace sink while the row reads its children; index is the
    // widget's extent index, not owned. A time that is not accepted is traced and not shown.
    lvi(owned_item item, extent_index* index, qv::client_callbacks* sink);
    ~lvi() override;

    // Reads the enumerator to its end and takes what it gave (take_children).
    void set_children(qv::destroyable_ptr<qv::enumerator<qv::item>> children);
    // Appends one child row per item; the sort column then orders the new rows. A child whose
    // row cannot be made is traced and left out, and costs no other row. A read that gives no
    // rows and fails, or whose plug-in says why, marks the row (see read_failure). A listing
    // leaves the row expandable.
    void take_children(child_list children);
    // Reads the children if they are unread, without opening the row.
    void read_children();
    // Reads from the item what the optional columns in columns show, unless read already; the
    // rows made later below this one read them too. Calls the plug-in: not while an operation
    // uses it.
    void want_columns(qv::optional_columns columns);
    // What the optional columns show; null until one was wanted.
    const entry_attributes* attributes() const { return attributes_.get(); }
    // Deletes every child row, closes the row, marks its children unread and forgets why they
    // could not be read.
    void clear_children();
    // Opening reads the children first if they are unread; then the row opens or closes. The
    // row keeps the state itself: the view forgets it for a row that leaves the list, and a row
    // outside a list cannot show it (see is_open).
    void setOpen(bool open);
    // The state of the last setOpen, in or out of a list; the view must show it again when the
    // row returns to a list.
    bool is_open() const { return open_; }
    // A selection given to the row while it is outside the list, to be shown when it returns.
    bool keeps_selection() const { return keeps_selection_; }
    void keep_selection(bool keep) { keeps_selection_ = keep; }

    qv::item& item() const { return *item_; }
    qv::item_flags flags() const { return item_->flags(); }
    bool is_expandable() const;
    bool children_unread() const { return children_unread_; }
    // Whether the row was entered: a file row whose children came from opening its item as a
    // container (a folder row lists its children itself).
    bool entered() const { return !folder_ && !children_unread_; }
    // Why the last read of the children gave none: what the plug-in reported, or the failure;
    // empty when the read gave rows, was not made yet, or merely found an empty list. The row
    // then shows it greyed and as its tooltip, and the widget's status_message signal tells it
    // once.
    const QString& read_failure() const;
    // Why the row's data cannot be read in full: what its item's damage() says, or for a row
    // above a damaged one, up to the row of the container that holds it, what the first damaged
    // row below said; empty for a sound row. The row then shows it in the colour of a fault and
    // as its tooltip.
    const QString& damage() const;
    // Asks the item again, as a read of its data may have found damage, and marks the rows
    // above. Calls the plug-in: not while an operation uses it.
    void update_damage();
    // The row's place in the order in which its parent's item delivered the children (0 for a
    // top-level row).
    std::uint32_t position() const { return position_; }

    // The item's name as the plug-in gave it, without the ordinal prefix.
    QString item_name() const { return name_.mid(prefix_length_); }
    bool is_folder() const { return folder_; }
    // No size: qv::no_size.
    unsigned long long size() const { return size_; }
    // UTC; null when the item has no time.
    const QDateTime& modified() const { return modified_; }
    // What the plug-in's icon says of the item (deleted, encrypted, a link), for the row's
    // picture; what the entry is comes from the item's state().
    icon_mark mark() const { return mark_; }
    // The MIME type whose picture the row shows in place of the plug-in's file picture; empty
    // when it shows the plug-in's own.
    QString icon_type() const;
    // Where the item's data lies, as it was entered in the extent index.
    struct extent {
        std::uint32_t space;
        std::uint64_t start, length;
    };
    struct extent_list {
        const extent* first;
        const extent* last;
        const extent* begin() const { return first; }
        const extent* end() const { return last; }
    };
    extent_list extents() const { return {extents_.get(), extents_.get() + extent_count_}; }

    QVariant data(int column, int role) const override;
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    // Translates the plug-in's part of the name, after the ordinal prefix, for the cell.
    void show_name(int prefix_length = 0);
    // A child row of parent, delivered at position, with prefix before its name.
    lvi(const lvi& parent, owned_item item, std::uint32_t position, const QString& prefix);

    // The detached row of item, delivered at position among siblings whose count has width
    // digits.
    lvi* make_child(owned_item item, std::size_t position, int width);
    // Adds rows as children, in the view's order of siblings.
    void add_sorted(QList<QTreeWidgetItem*>& rows);
    // Puts rows, none of them in a list yet and made together in the order of delivery, in the
    // order that sorting a view by name gives.
    static void sort_by_name(QList<QTreeWidgetItem*>& rows, Qt::SortOrder order);
    static void sort_by_position(QList<QTreeWidgetItem*>& rows, Qt::SortOrder order);
    static void sort_by_collation(QList<QTreeWidgetItem*>& rows, Qt::SortOrder order);

    void delete_children() noexcept;
    void take_icon();
    void read_modified();
    void register_extents();
    void unregister_extents() noexcept;
    void set_expandable(bool expandable);
    int sort_column() const;
    void note_read(const std::string& reports, const QString& failure);
    void forget_read_failure();
    void announce_read_failure() const;
    QVariant read_failure_data(int role) const;
    void read_damage();
    // Marks this row and those above it, up to the container's row, as holding damage.
    void mark_damage(const QString& why);
    QVariant damage_data(int role) const;
    const QPixmap* picture() const;

    // What few rows have, made when a row first has one of them: a row costs one pointer for
    // them all.
    struct extras {
        QString shown_name; // the "Name" cell where it is a translation of name_
        QString read_failure;
        QString damage;
    };
    extras& own_extras();

    owned_item item_;
    qv::client_callbacks* sink_;
    // The plug-in's picture (see item_icon), or the type's when the row is first painted. The
    // icon's two parts are kept apart, so that the mark fills a gap beside the flags.
    mutable std::shared_ptr<QPixmap> image_;
    icon_mark mark_ = icon_mark::none;
    mutable bool type_looked_up_ = false;
    bool children_unread_ = true;
    bool open_ = false;
    bool keeps_selection_ = false;
    bool folder_;
    std::uint8_t wanted_ = 0; // the optional columns (bits) the row reads
    std::uint8_t prefix_length_ = 0; // the ordinal prefix: a count's digits and ". "
    std::uint32_t position_ = 0;
    std::uint32_t extent_count_ = 0;
    extent_index* extent_index_;
    QDateTime modified_; // UTC; null when the item has no time
    unsigned long long size_ = 0; // qv::no_size: none (always so for top-level rows)
    QString name_; // ordinal prefix and name, the sort key and what paths name the row by
    std::unique_ptr<extras> extras_; // null while the row has none of them
    std::unique_ptr<entry_attributes> attributes_; // null while no optional column was wanted
    // What the row entered in the extent index, so that it removes exactly that whatever the
    // plug-in's extents would answer later; of its exact size, as disk images give most rows one.
    std::unique_ptr<extent[]> extents_;
};
