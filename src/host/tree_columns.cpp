#include "tree_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

namespace {

// A state without widths: this tag, the sort section and the order. A header's own state never
// begins with it (it begins with a version number in binary).
const QByteArray sort_only_tag = "sort-only:";
// Widths the user chose: this tag and the header's own state. An untagged header state comes from
// a version that saved every width, the explorer's fitted ones too; restored, those would hold as
// if chosen and never fit again, so such a state is dropped.
const QByteArray chosen_widths_tag = "chosen-widths:";

QByteArray save_sort(const QHeaderView& header)
{
    return sort_only_tag + QByteArray::number(header.sortIndicatorSection()) + ':'
           + QByteArray::number(static_cast<int>(header.sortIndicatorOrder()));
}

bool restore_sort(QHeaderView& header, const QByteArray& state)
{
    const QList<QByteArray> fields = state.mid(sort_only_tag.size()).split(':');
    bool section_ok = false, order_ok = false;
    const int section = fields.value(0).toInt(&section_ok);
    const int order = fields.value(1).toInt(&order_ok);
    if (fields.size() != 2 || !section_ok || !order_ok || section < 0 || section >= header.count()
        || (order != Qt::AscendingOrder && order != Qt::DescendingOrder))
        return false;
    header.setSortIndicator(section, static_cast<Qt::SortOrder>(order));
    return true;
}

} // namespace

QByteArray save_columns(const QTreeView& tree, bool with_widths)
{
    const QHeaderView& header = *tree.header();
    return with_widths ? chosen_widths_tag + header.saveState() : save_sort(header);
}

bool restore_columns(QTreeView& tree, const QByteArray& state)
{
    QHeaderView* header = tree.header();
    const bool sort_only = state.startsWith(sort_only_tag);
    if (!sort_only && !state.startsWith(chosen_widths_tag))
        return false;
    if (!(sort_only ? restore_sort(*header, state)
                    : header->restoreState(state.mid(chosen_widths_tag.size()))))
        return false;
    // The header takes the sort indicator without sorting the rows that are already there.
    tree.sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
    return !sort_only;
}

column_choice::column_choice(QHeaderView& header, bool chosen)
    : QObject(&header), chosen_(chosen)
{
    header.viewport()->installEventFilter(this);
    // A width change while the user handles the header is theirs; the explorer's own fitting
    // and the stretch of the last section happen at other times.
    connect(&header, &QHeaderView::sectionResized, this, [this] {
        if (handled_)
            chosen_ = true;
    });
}

bool column_choice::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        handled_ = true;
        break;
    case QEvent::MouseButtonRelease:
        handled_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
