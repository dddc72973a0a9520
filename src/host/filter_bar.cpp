#include "filter_bar.h"

#include "row_filter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTreeWidget>

filter_bar::filter_bar(QWidget* parent)
    : QWidget(parent), box_(new QLineEdit(this)), count_(new QLabel(this))
{
    setObjectName("filter_bar");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(tr("&Filter:"), this);
    label->setBuddy(box_);
    box_->setPlaceholderText(tr("Part of a name; * and ? as wildcards"));
    box_->setClearButtonEnabled(true);
    box_->installEventFilter(this);
    layout->addWidget(label);
    layout->addWidget(box_, 1);
    layout->addWidget(count_);
    connect(box_, &QLineEdit::textChanged, this, &filter_bar::refilter);
    hide();
}

filter_bar::~filter_bar() = default;

void filter_bar::set_tree(QTreeWidget* tree)
{
    tree_ = tree;
    filter_ = tree ? std::make_unique<row_filter>(*tree) : nullptr;
}

void filter_bar::open()
{
    show();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

void filter_bar::close_filter()
{
    box_->clear();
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
    const filter_count count = filter_->apply(filter);
    const QLocale locale;
    count_->setText(filter.empty() ? QString()
                                   : tr("%1 of %2 rows match")
                                         .arg(locale.toString(count.matching),
                                              locale.toString(count.total)));
}

bool filter_bar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close_filter();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
