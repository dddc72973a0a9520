/*
 * Builds a small form around a line edit and a check box, and hands back what they hold when
 * path() and enter() are called. Nothing here resolves "~" or a relative path: base only appears
 * in the hint.
 */
#include "path_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

path_dialog::path_dialog(const QString& path, bool enter, const QString& base, QWidget* parent)
    : QDialog(parent), path_(new QLineEdit(path, this)),
      enter_(new QCheckBox(tr("&Enter: show its contents as the whole tree"), this))
{
    setWindowTitle(tr("Go to path"));
    path_->setMinimumWidth(360);
    path_->selectAll();
    enter_->setChecked(enter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // textChanged reports later edits only, so the state for the initial text is set here: an
    // empty path starts with OK disabled.
    ok->setEnabled(!path.isEmpty());
    connect(path_, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });

    auto* layout = new QFormLayout(this);
    layout->addRow(tr("&Path:"), path_);
    auto* hint =
        new QLabel(tr("A relative path starts at %1; ~ is your home folder.").arg(base), this);
    // Left to itself, a label guesses whether its text is rich text.
    hint->setTextFormat(Qt::PlainText); // a name may hold "<"
    hint->setWordWrap(true);
    layout->addRow(hint);
    layout->addRow(enter_);
    layout->addRow(buttons);
}

QString path_dialog::path() const
{
    return path_->text();
}

bool path_dialog::enter() const
{
    return enter_->isChecked();
}
