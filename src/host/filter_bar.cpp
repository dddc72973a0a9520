/*
 * Filters the tree's rows and searches below the place shown, as two paths from each change of the
 * text. refilter() narrows the rows already in the tree at once, while text_changed() drops the
 * running search and restarts pause_, whose timeout calls start_search(). The explorer answers
 * through add_matches() and search_ended(). The flag searching_ ties these together:
 * start_search() sets it, stop_search() and search_ended() clear it, and answers that come while
 * it is false are ignored.
 */
#include "filter_bar.h"

#include "row_filter.h"

#include <qv/widget.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Long enough that a word typed at speed starts one search, short enough to feel immediate.
constexpr int typing_pause_ms = 150;
// The list's height in rows: the tree below stays the larger part of the window.
constexpr int shown_matches = 6;
} // namespace

filter_bar::filter_bar(QWidget* parent)
    : QWidget(parent), box_(new QLineEdit(this)), count_(new QLabel(this)),
      search_state_(new QLabel(this)), matches_(new QListWidget(this)), pause_(new QTimer(this))
{
    setObjectName("filter_bar");
    matches_->setObjectName("filter_matches");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* line = new QHBoxLayout;
    auto* label = new QLabel(tr("&Filter:"), this);
    label->setBuddy(box_);
    box_->setPlaceholderText(tr("Part of a name; * and ? as wildcards"));
    box_->setClearButtonEnabled(true);
    box_->installEventFilter(this);
    line->addWidget(label);
    line->addWidget(box_, 1);
    line->addWidget(count_);
    line->addWidget(search_state_);
    layout->addLayout(line);
    layout->addWidget(matches_);
    matches_->setUniformItemSizes(true);
    matches_->setMaximumHeight(matches_->fontMetrics().height() * (shown_matches + 1));
    matches_->hide();
    pause_->setSingleShot(true);
    pause_->setInterval(typing_pause_ms);
    connect(pause_, &QTimer::timeout, this, &filter_bar::start_search);
    connect(box_, &QLineEdit::textChanged, this, &filter_bar::text_changed);
    connect(matches_, &QListWidget::itemActivated, this, &filter_bar::choose);
    hide();
}

// Defined here, where row_filter is a complete type, which the unique_ptr needs to delete it; the
// header only declares that class.
filter_bar::~filter_bar() = default;

void filter_bar::set_tree(QTreeWidget* tree)
{
    tree_ = tree;
    // tree_ and filter_ are set and cleared together, so refilter() tests only tree_ before it
    // uses filter_.
    filter_ = tree ? std::make_unique<row_filter>(*tree) : nullptr;
}

// qv::widget has no meta-object of its own: the signals are known by their text.
void filter_bar::set_explorer(qv::widget* explorer)
{
    // Set again only once the signal is found: the other methods take a non-null explorer_ to mean
    // that it can search.
    explorer_ = nullptr;
    if (!explorer || explorer->metaObject()->indexOfSignal("name_search_matched(QStringList)") < 0)
        return;
    explorer_ = explorer;
    connect(explorer, SIGNAL(name_search_matched(QStringList)), this,
            SLOT(add_matches(QStringList)));
    connect(explorer, SIGNAL(name_search_ended(int)), this, SLOT(search_ended(int)));
}

void filter_bar::open()
{
    show();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

void filter_bar::close_filter()
{
    // Clearing a box with text emits textChanged, and text_changed() then shows the hidden rows
    // again. An empty box emits nothing, so stop_search() is also called directly.
    box_->clear();
    stop_search();
    hide();
    if (tree_)
        tree_->setFocus(Qt::OtherFocusReason);
}

void filter_bar::refilter()
{
    if (!tree_)
        return;
    const name_filter filter(box_->text());
    // Without a filter, a folder opening or a jump costs no walk over every row.
    if (filter.empty() && !filter_->hides_rows()) {
        count_->clear();
        return;
    }
    // An empty filter gets here only while rows are still hidden by an earlier text, and applying
    // it shows them again.
    const filter_count count = filter_->apply(filter);
    // The noun follows the total: "0 of 1 row matches", "2 of 5 rows match".
    count_->setText(filter.empty() ? QString()
                                   : tr("%1 of %Ln row(s) match(es)", nullptr, count.total)
                                         .arg(QLocale().toString(count.matching)));
}

// The matches of the text before are no answer to this one.
void filter_bar::text_changed()
{
    refilter();
    // This also stops pause_, so emptying the box leaves no search waiting to start.
    stop_search();
    if (explorer_ && !name_filter(box_->text()).empty())
        pause_->start();
}

void filter_bar::start_search()
{
    // A refused start leaves searching_ false and the list hidden.
    searching_ = explorer_ && explorer_->start_name_search(box_->text());
    if (!searching_)
        return;
    matches_->show();
    show_progress();
}

void filter_bar::stop_search()
{
    pause_->stop();
    // Only a search that this bar started is cancelled. Should the explorer report the end from
    // within the cancel, search_ended() still sets a text, which the clear() below removes.
    if (searching_ && explorer_)
        explorer_->cancel_name_search();
    searching_ = false;
    matches_->clear();
    matches_->hide();
    search_state_->clear();
}

void filter_bar::add_matches(const QStringList& paths)
{
    if (!searching_)
        return;
    matches_->addItems(paths);
    // Only the first batch selects a row, so later ones do not move the user's choice.
    if (!matches_->currentItem())
        matches_->setCurrentRow(0);
    show_progress();
}

void filter_bar::search_ended(int status)
{
    if (!searching_)
        return;
    // While this is false, Return in the box may start a new search; the matches found so far stay
    // listed and can still be chosen.
    searching_ = false;
    const int found = matches_->count();
    switch (status) {
    case 0:
        show_search_state(found ? tr("%n found below the place shown", nullptr, found)
                                : tr("Nothing below the place shown matches"));
        break;
    case 1:
        show_search_state(tr("The first %n found; type more of the name for the rest", nullptr,
                             found));
        break;
    case 2:
        show_search_state(
            tr("Search stopped by other work, %n found; press Return to search again", nullptr,
               found));
        break;
    default:
        show_search_state(tr("The place shown could not be searched"));
        break;
    }
}

void filter_bar::choose(QListWidgetItem* match)
{
    if (match)
        emit match_chosen(match->text());
}

void filter_bar::show_search_state(const QString& text)
{
    search_state_->setText(text);
}

void filter_bar::show_progress()
{
    show_search_state(tr("Searching... %n found", nullptr, matches_->count()));
}

// Escape closes the filter; Return searches again (after other work stopped the search, say);
// Down goes to the matches.
bool filter_bar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        close_filter();
        return true;
    }
    // Return during the typing pause gets here too: stop_search() stops the timer, so the same
    // text is not searched a second time when the pause ends.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !searching_ && explorer_
        && !name_filter(box_->text()).empty()) {
        stop_search();
        start_search();
        return true;
    }
    // With no matches to go to, Down is left to the box.
    if (key == Qt::Key_Down && matches_->isVisible() && matches_->count() > 0) {
        matches_->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
