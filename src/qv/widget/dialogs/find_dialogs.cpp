/*
 * Takes a search from question to choice: one dialog returns what to look for, the other lists the
 * matches and keeps the path of the row that the user activates. The request goes into the second
 * dialog as well, since its summary line quotes the text. Both end through accept or reject, so a
 * cancelled question yields no request and a closed list yields an empty path.
 */
#include "qv/widget/dialogs/find_dialogs.h"

#include "qv/widget/widget_impl.h"
#include "threading/modal_exec.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Truncation is tested first, because a truncated result has matches too and would otherwise be
// announced as complete. The count goes to tr() itself, which picks the plural form and fills in
// %Ln; the user's text follows through arg().
QString summary(const search_request& request, const search_result& result)
{
    const int count = static_cast<int>(result.matches.size());
    if (result.truncated)
        return widget_impl::tr("Stopped at the first %Ln name(s) that match “%1”.", nullptr, count)
            .arg(request.text);
    if (result.matches.empty())
        return widget_impl::tr("No name matches “%1”.").arg(request.text);
    return widget_impl::tr("%Ln name(s) match(es) “%1”.", nullptr, count).arg(request.text);
}

} // namespace

std::optional<search_request> ask_search(QWidget* parent, const QString& row_name)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(widget_impl::tr("Find in “%1”").arg(row_name));
    auto* text = new QLineEdit(dialog);
    text->setPlaceholderText(widget_impl::tr("Part of a name; * and ? as wildcards"));
    auto* containers = new QCheckBox(
        widget_impl::tr("Search inside archives and disk images on the way"), dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(widget_impl::tr("&Find"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Any character enables Find, a lone space included; only an empty field disables it.
    QObject::connect(text, &QLineEdit::textChanged, dialog, [buttons](const QString& typed) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!typed.isEmpty());
    });
    // textChanged is not emitted for the initial empty field, so the button's first state is set
    // by hand.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    auto* form = new QFormLayout(dialog);
    form->addRow(widget_impl::tr("&Name:"), text);
    form->addRow(containers);
    form->addRow(buttons);
    dialog->setMinimumWidth(420);
    std::optional<search_request> request;
    // Reads the fields while the dialog still exists, as it is deleted before ask_search returns.
    // Capturing request by reference is sound because the dialog runs and ends within this
    // function's scope.
    QObject::connect(dialog, &QDialog::accepted, dialog, [&request, text, containers] {
        request.emplace();
        request->text = text->text();
        request->enter_containers = containers->isChecked();
    });
    if (exec_and_delete(dialog) != QDialog::Accepted)
        return std::nullopt;
    return request;
}

find_results::find_results(QWidget* parent, const QString& row_name,
                           const search_request& request, const search_result& result)
    : QDialog(parent), list_(new QTreeWidget(this))
{
    setWindowTitle(widget_impl::tr("Found in “%1”").arg(row_name));
    list_->setHeaderLabels({widget_impl::tr("Name"), widget_impl::tr("Path")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<int>(result.matches.size()));
    for (const search_match& match : result.matches) {
        auto* row = new QTreeWidgetItem({match.name, match.path});
        // The row is still listed, so the number of rows agrees with the count in the summary.
        if (match.path.isEmpty())
            row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
        rows << row;
    }
    list_->addTopLevelItems(rows);
    list_->header()->resizeSection(0, 200);
    // Makes the first match current, so that the keyboard can start from it.
    if (!rows.isEmpty())
        list_->setCurrentItem(rows.first());
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) {
        // Column 1 holds the path. An empty one leaves the dialog open, so acceptance implies a
        // path to go to.
        chosen_ = row->text(1);
        if (!chosen_.isEmpty())
            accept();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Return on a match activates it; it must not press Close as well.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(summary(request, result), this));
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(640, 420);
}
