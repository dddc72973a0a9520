/*
 * Shows an editable list of spaces and an offset field, and reads both through typed(), which
 * serves the OK button as well as value(). The result is therefore judged by the same rule that
 * enabled the button. The entries carry their space number as item data, so the text shown is
 * never parsed for it.
 */
#include "position_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

position_dialog::position_dialog(const position& initial,
                                 const QList<qv::storage_space>& spaces, QWidget* parent)
    : QDialog(parent), space_(new QComboBox(this)),
      offset_(new QLineEdit(QString::number(initial.offset), this))
{
    setWindowTitle(tr("Select at position"));
    offer_spaces(spaces, initial.space);
    offset_->setMinimumWidth(240);
    offset_->setPlaceholderText(tr("decimal or 0x hexadecimal"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // Not called once at the start: both fields are already filled with a valid number, so OK can
    // begin enabled. ok_ has to be set before these connections can fire.
    const auto update_ok = [this] { ok_->setEnabled(typed().has_value()); };
    connect(space_, &QComboBox::editTextChanged, this, update_ok);
    connect(offset_, &QLineEdit::textChanged, this, update_ok);

    auto* explanation = new QLabel(
        tr("A storage space is a numbered stretch of bytes that the plug-ins know, such as a disk "
           "image or a disk; the offset counts bytes from its start. The row whose data lies "
           "there is selected, among the rows read so far."),
        this);
    explanation->setWordWrap(true);

    auto* layout = new QFormLayout(this);
    layout->addRow(explanation);
    if (spaces.isEmpty()) {
        auto* none = new QLabel(
            tr("No storage positions are known yet: enter a disk image first."), this);
        none->setWordWrap(true);
        layout->addRow(none);
    }
    layout->addRow(tr("&Space:"), space_);
    layout->addRow(tr("&Offset:"), offset_);
    layout->addRow(buttons);
}

void position_dialog::offer_spaces(const QList<qv::storage_space>& spaces, unsigned int initial)
{
    space_->setEditable(true);
    // Completing "1" to "12 — ..." would choose space 12 for a typed 1; a typed number is
    // not an entry to keep either.
    space_->setCompleter(nullptr);
    space_->setInsertPolicy(QComboBox::NoInsert);
    // The width follows the fixed length below instead of the longest owner name; the tooltip on
    // each entry gives the owner in full.
    space_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    space_->setMinimumContentsLength(40);
    space_->lineEdit()->setPlaceholderText(tr("decimal or 0x hexadecimal"));
    int chosen = spaces.isEmpty() ? -1 : 0;
    for (const qv::storage_space& space : spaces) {
        // Before addItem, count() is the index the new entry will get: with spaces 3 and 7 and
        // initial 7, it is 1 when 7 is reached.
        if (space.number == initial)
            chosen = space_->count();
        // Both arguments go in with one call, so a "%1" inside an owner's name is not replaced.
        space_->addItem(tr("%1 — %2").arg(QString::number(space.number), space.owner),
                        space.number);
        space_->setItemData(space_->count() - 1, space.owner, Qt::ToolTipRole);
    }
    // With no spaces this is -1, no entry, and the initial number is then put in as typed text.
    space_->setCurrentIndex(chosen);
    if (chosen < 0)
        space_->setEditText(QString::number(initial));
}

position position_dialog::value() const
{
    // Falls back to space 0, offset 0 when the fields do not parse, a state in which OK is
    // disabled.
    return typed().value_or(position{});
}

// An entry as shown stands for its number; any other text is read as a typed number.
std::optional<position> position_dialog::typed() const
{
    const QString text = space_->currentText();
    const int entry = space_->findText(text, Qt::MatchExactly);
    // The text of an entry, such as "12 — disk", would not parse as a number; its item data gives
    // "12".
    const QString number = entry >= 0 ? space_->itemData(entry).toString() : text;
    return parse_position(number, offset_->text());
}
