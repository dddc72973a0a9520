#include "qv/widget/rows/lvi.h"

#include "diagnostics/baselib.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/view/busy_cursor.h"
#include "qv/widget/rows/child_list.h"
#include "qv/widget/rows/extent_index.h"
#include "qv/widget/rows/icon_cache.h"
#include "qv/widget/rows/row_deletion.h"
#include "qv/widget/dialogs/plugin_texts.h"
#include "qv/widget/rows/timestamps.h"
#include "qv/widget/rows/type_icons.h"
#include "qv/widget/widget_impl.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// "01. " for the first of twelve: the 1-based position zero-padded to the width of the count.
QString ordinal_prefix(std::size_t position, int width)
{
    std::vector<char> text(width + 3);
    if (std::snprintf(text.data(), text.size(), "%0*u. ", width,
                      static_cast<unsigned>(position + 1))
        < 0)
        throw std::exception();
    return QString::fromLatin1(text.data());
}

// The prefix and the name in one text of its exact size: a million rows keep their names, and
// appending the name to the prefix would leave room to grow in each.
QString prefixed_name(const QString& prefix, const char* name)
{
    const QString text = QString::fromUtf8(name);
    if (prefix.isEmpty())
        return text;
    QString joined;
    joined.reserve(prefix.size() + text.size());
    return joined.append(prefix).append(text);
}

// Calls visit(space, start, length) for each of the item's extents.
template <class F>
void for_each_extent(qv::extents& extents, F visit)
{
    const unsigned long long count = extents.count();
    for (unsigned long long i = 0; i < count; ++i) {
        unsigned int space = 0, aux = 0;
        unsigned long long start = 0, length = 0;
        extents.get(i, &space, &aux, &start, &length);
        visit(space, start, length);
    }
}

QString tr(const char* text)
{
    return QCoreApplication::translate("widget_impl", text);
}

// What a read that gave nothing shows: the plug-ins' report (its first lines: a report of every
// entry would not fit a tooltip), or else the failure; empty when neither says anything.
QString read_failure_reason(const std::string& reports, const QString& failure)
{
    constexpr int shown_lines = 4;
    QStringList lines;
    for (const QString& line : QString::fromUtf8(reports).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    if (lines.isEmpty())
        return failure;
    if (lines.size() > shown_lines) {
        lines.erase(lines.begin() + shown_lines, lines.end());
        lines << QStringLiteral("...");
    }
    return lines.join(QLatin1Char('\n'));
}

bool shows_type(icon_mark mark)
{
    return mark == icon_mark::any_file || mark == icon_mark::encrypted_file;
}

} // namespace

lvi::lvi(owned_item item, extent_index* index, qv::client_callbacks* sink)
    : QTreeWidgetItem(UserType), item_(std::move(item)), sink_(sink), extent_index_(index),
      name_(QString::fromUtf8(item_->name()))
{
    take_icon();
    show_name();
    // A top-level row never asks for a size and shows none.
    size_ = qv::no_size;
    read_modified();
    folder_ = item_->is_folder();
    set_expandable(folder_);
}

lvi::lvi(const lvi& parent, owned_item item, std::uint32_t position, const QString& prefix)
    : QTreeWidgetItem(UserType), item_(std::move(item)), sink_(parent.sink_),
      prefix_length_(static_cast<std::uint8_t>(prefix.size())), position_(position),
      extent_index_(parent.extent_index_), name_(prefixed_name(prefix, item_->name()))
{
    show_name(prefix.size());
    take_icon();
    size_ = item_->size();
    read_modified();
    folder_ = item_->is_folder();
    set_expandable(folder_);
    read_damage();
    register_extents();
    want_columns(parent.wanted_);
}

lvi::~lvi()
{
    delete_children();
    unregister_extents();
}

// Many children are taken out in one step (removing 100,000 rows one by one from the front would
// be quadratic) and deleted in the order they were made (see delete_rows). Taking rows out visits
// every row below them, so a few children are left to the base destructor, which deletes them in
// the list's order and visits nothing below: a folder of a million rows below a handful of open
// ancestors is visited once, not once per ancestor.
void lvi::delete_children() noexcept
{
    constexpr int ordered_from = 1000;
    if (childCount() >= ordered_from)
        delete_rows(takeChildren());
}

void lvi::take_icon()
{
    item_icon icon = lookup_icon(*item_);
    image_ = std::move(icon.image);
    mark_ = icon.mark;
}

// A time that is not accepted costs only itself: the row shows none, and the log says why.
void lvi::read_modified()
{
    const char* text = item_->modified();
    if (!text)
        return;
    try {
        modified_ = parse_rfc3339(text);
    } catch (const std::invalid_argument& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::rows, e);
    }
}

// The plug-in's extents object is needed only while they are read.
void lvi::register_extents()
{
    qv::extents* raw = item_->extents();
    if (!raw)
        return;
    const qv::destroyable_ptr<qv::extents> extents(raw);
    std::vector<extent> entered;
    try {
        for_each_extent(*extents, [this, &entered](unsigned int space, unsigned long long start,
                                                   unsigned long long length) {
            entered.push_back({space, start, length});
            extent_index_->add(space, start, length, this);
        });
        if (!entered.empty())
            extents_ = std::make_unique<extent[]>(entered.size());
    } catch (...) {
        // The row is not made: it must not stay in the index.
        for (const extent& entry : entered)
            extent_index_->remove(entry.space, entry.start, entry.length, this);
        throw;
    }
    std::copy(entered.begin(), entered.end(), extents_.get());
    extent_count_ = static_cast<std::uint32_t>(entered.size());
}

void lvi::unregister_extents() noexcept
{
    for (const extent& entry : extents())
        extent_index_->remove(entry.space, entry.start, entry.length, this);
    extents_.reset();
    extent_count_ = 0;
}

void lvi::set_expandable(bool expandable)
{
    setChildIndicatorPolicy(expandable ? ShowIndicator : DontShowIndicatorWhenChildless);
}

bool lvi::is_expandable() const
{
    return childIndicatorPolicy() == ShowIndicator;
}

void lvi::set_children(qv::destroyable_ptr<qv::enumerator<qv::item>> children)
{
    scoped_sink sink(sink_);
    take_children(read_child_list(std::move(children)));
}

void lvi::take_children(child_list children)
{
    children_unread_ = false;
    // A row that got a listing is expandable from now on, also a file row; one that got none
    // can still be entered.
    if (children.listed)
        set_expandable(true);
    scoped_sink sink(sink_);
    QString failure = children.failure;
    // Rows are made detached and added in one step: inserting them one by one after their
    // predecessor costs a search of the sibling list each.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(children.items.size()));
    const int width = QString::number(children.items.size()).size();
    for (std::size_t i = 0; i < children.items.size(); ++i) {
        // A child that cannot be shown costs only its own row.
        try {
            rows.append(make_child(std::move(children.items[i]), i, width));
        } catch (const std::exception& e) {
            QV_TRACE_EXCEPTION_AS(catch_site::rows, e);
            // The trace shows only in a verbose log; the entry's loss is told in words too.
            ::trace(tr("%1: one of its entries cannot be shown.")
                        .arg(QString::fromUtf8(item_->name()))
                        .append(QLatin1Char('\n'))
                        .toUtf8()
                        .constData());
            if (failure.isEmpty())
                failure = listing_failure_text(e);
        }
    }
    add_sorted(rows);
    for (const QTreeWidgetItem* row : std::as_const(rows)) {
        const QString& why = static_cast<const lvi*>(row)->damage();
        if (!why.isEmpty())
            mark_damage(why);
    }
    note_read(children.reports, failure);
}

lvi* lvi::make_child(owned_item item, std::size_t position, int width)
{
    const bool plain = item->flags() & qv::flag_plain_name;
    return new lvi(*this, std::move(item), static_cast<std::uint32_t>(position),
                   plain ? QString() : ordinal_prefix(position, width));
}

// A row outside the list is sorted when it returns to it. Rows outside a list compare by name
// only, so the other columns sort once the rows are in.
void lvi::add_sorted(QList<QTreeWidgetItem*>& rows)
{
    QTreeWidget* view = treeWidget();
    const Qt::SortOrder order = view ? view->header()->sortIndicatorOrder() : Qt::AscendingOrder;
    const bool by_name_alone = view && view->sortColumn() == name_column && childCount() == 0;
    if (by_name_alone)
        sort_by_name(rows, order);
    addChildren(rows);
    if (view && !by_name_alone)
        sortChildren(view->sortColumn(), order);
}

void lvi::clear_children()
{
    delete_rows(takeChildren());
    setOpen(false);
    children_unread_ = true;
    forget_read_failure();
}

void lvi::want_columns(qv::optional_columns columns)
{
    wanted_ = static_cast<std::uint8_t>(columns & qv::all_optional_columns);
    if (!wanted_)
        return;
    if (!attributes_)
        attributes_ = std::make_unique<entry_attributes>();
    attributes_->read(*item_, wanted_);
}

void lvi::setOpen(bool open)
{
    if (open)
        read_children();
    open_ = open;
    setExpanded(open);
}

void lvi::read_children()
{
    if (children_unread_) {
        // The read runs on the UI thread; a large folder takes a while.
        const busy_cursor busy;
        // Read once, also when a plug-in's question during the read lets the row be opened again.
        children_unread_ = false;
        scoped_sink sink(sink_);
        take_children(list_children(*item_));
    }
}

// A read that gave rows needs no reason; one that gave none keeps what was said about it. An
// empty folder of which nothing is said is merely empty.
void lvi::note_read(const std::string& reports, const QString& failure)
{
    const QString reason = childCount() > 0 ? QString() : read_failure_reason(reports, failure);
    if (reason == read_failure())
        return;
    own_extras().read_failure = reason;
    emitDataChanged();
    if (!reason.isEmpty())
        announce_read_failure();
}

void lvi::forget_read_failure()
{
    if (read_failure().isEmpty())
        return;
    extras_->read_failure.clear();
    emitDataChanged();
}

// The status line has room for one line of the reason.
void lvi::announce_read_failure() const
{
    const auto* view = dynamic_cast<const widget_impl::list_view*>(treeWidget());
    if (!view || !view->owner())
        return;
    const QString first_line = read_failure().section(QLatin1Char('\n'), 0, 0);
    view->owner()->tell_host(
        &widget_impl::status_message,
        tr("%1 cannot be read: %2").arg(QString::fromUtf8(item_->name()), first_line));
}

// The name stays, greyed as a disabled entry: the row is there but gives nothing.
QVariant lvi::read_failure_data(int role) const
{
    if (role == Qt::ToolTipRole)
        return tr("Cannot be read: %1").arg(read_failure());
    const QTreeWidget* view = treeWidget();
    const QPalette palette = view ? view->palette() : QGuiApplication::palette();
    return palette.brush(QPalette::Disabled, QPalette::Text);
}

void lvi::read_damage()
{
    if (const char* why = item_->damage())
        own_extras().damage = shown_damage_text(QString::fromUtf8(why));
}

void lvi::update_damage()
{
    const char* why = item_->damage();
    if (why && damage().isEmpty())
        mark_damage(shown_damage_text(QString::fromUtf8(why)));
}

// A row that the container was entered from is the last one marked: what holds the container is
// sound.
void lvi::mark_damage(const QString& why)
{
    for (lvi* row = this; row; row = static_cast<lvi*>(row->parent())) {
        if (row->damage().isEmpty()) {
            row->own_extras().damage = why;
            row->emitDataChanged();
        }
        if (row->entered())
            break;
    }
}

// The tooltip says "damaged" before the plug-in's reason, which a folder's row shares with the
// entry below it that is damaged.
QVariant lvi::damage_data(int role) const
{
    if (role == Qt::ToolTipRole)
        return tr("Damaged: %1").arg(damage());
    return QBrush(QColor(0xb0, 0x10, 0x10));
}

const QString& lvi::damage() const
{
    static const QString none;
    return extras_ ? extras_->damage : none;
}

void lvi::show_name(int prefix_length)
{
    const QString plugin_name = name_.mid(prefix_length);
    const QString shown = shown_item_name(plugin_name);
    if (shown != plugin_name)
        own_extras().shown_name = name_.left(prefix_length) + shown;
}

QVariant lvi::data(int column, int role) const
{
    if (!read_failure().isEmpty() && (role == Qt::ToolTipRole || role == Qt::ForegroundRole))
        return read_failure_data(role);
    if (!damage().isEmpty() && (role == Qt::ToolTipRole || role == Qt::ForegroundRole))
        return damage_data(role);
    if (role == Qt::DisplayRole) {
        switch (column) {
        case name_column:
            return !extras_ || extras_->shown_name.isNull() ? name_ : extras_->shown_name;
        case size_column:
            if (size_ == qv::no_size)
                return QString();
            return GetFormattedSize(size_, false, false);
        case modified_column:
            return modified_.isNull() ? QString() : display_text(modified_);
        default:
            return attributes_ ? attributes_->text(optional_bit(column)) : QString();
        }
    }
    if (role == path_name_role && column == name_column)
        return name_;
    if (role == Qt::DecorationRole && column == name_column) {
        if (const QPixmap* shown = picture())
            return *shown;
    }
    if (role == Qt::TextAlignmentRole && column == size_column)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QTreeWidgetItem::data(column, role);
}

lvi::extras& lvi::own_extras()
{
    if (!extras_)
        extras_ = std::make_unique<extras>();
    return *extras_;
}

const QString& lvi::read_failure() const
{
    static const QString none;
    return extras_ ? extras_->read_failure : none;
}

QString lvi::icon_type() const
{
    return shows_type(mark_) ? icon_type_name(item_name()) : QString();
}

// The type's picture is looked up by name only when the row is painted: a folder of 100,000
// files costs nothing for the rows out of sight.
const QPixmap* lvi::picture() const
{
    if (shows_type(mark_) && !type_looked_up_) {
        type_looked_up_ = true;
        image_ = type_icon(icon_type(), mark_ == icon_mark::encrypted_file);
    }
    return image_.get();
}

int lvi::sort_column() const
{
    const QTreeWidget* view = treeWidget();
    return view ? view->sortColumn() : name_column;
}

// Ascending order; the view reverses it for a descending sort, so folders then come last.
bool lvi::operator<(const QTreeWidgetItem& other_row) const
{
    const auto& other = static_cast<const lvi&>(other_row);
    const int column = sort_column();
    switch (column) {
    case modified_column:
        // A row without a time (or with one the date classes cannot represent) comes first.
        if (!modified_.isValid() || !other.modified_.isValid())
            return !modified_.isValid() && other.modified_.isValid();
        return modified_ < other.modified_;
    case size_column:
        return size_ < other.size_;
    case name_column:
        if (folder_ != other.folder_)
            return folder_;
        return name_.localeAwareCompare(other.name_) < 0;
    case accessed_column:
    case changed_column:
    case created_column:
    case mode_column:
    case owner_column:
    case id_column:
        // A row that has not read the column sorts with those whose item does not know it.
        if (!attributes_ || !other.attributes_)
            return !attributes_ && other.attributes_;
        return attributes_->less(*other.attributes_, optional_bit(column));
    default:
        return QTreeWidgetItem::operator<(other_row);
    }
}
