#include "position_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

position_dialog::position_dialog(const position& initial, QWidget* parent)
    : QDialog(parent), space_(new QLineEdit(QString::number(initial.space), this)),
      offset_(new QLineEdit(QString::number(initial.offset), this))
{
    setWindowTitle(tr("Select at position"));
    offset_->setMinimumWidth(240);
    offset_->setPlaceholderText(tr("decimal or 0x hexadecimal"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    const auto update_ok = [this] { ok_->setEnabled(typed().has_value()); };
    connect(space_, &QLineEdit::textChanged, this, update_ok);
    connect(offset_, &QLineEdit::textChanged, this, update_ok);

    auto* explanation = new QLabel(
        tr("A storage space is a numbered stretch of bytes that the plug-ins know, such as a disk "
           "image or a disk; the offset counts bytes from its start. The row whose data lies "
           "there is selected, among the rows read so far."),
        this);
    explanation->setWordWrap(true);

    auto* layout = new QFormLayout(this);
    layout->addRow(explanation);
    // The spaces that exist would be offered here, named by the images that own them, once the
    // explorer can list them; until then the number is typed.
    layout->addRow(tr("&Space:"), space_);
    layout->addRow(tr("&Offset:"), offset_);
    layout->addRow(buttons);
}

position position_dialog::value() const
{
    return typed().value_or(position{});
}

std::optional<position> position_dialog::typed() const
{
    return parse_position(space_->text(), offset_->text());
}
