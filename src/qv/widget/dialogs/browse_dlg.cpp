/*
 * Wraps a second explorer in a modal dialog: the form is loaded first, because it supplies the
 * placeholder that the explorer goes into, and the picked item is read from that explorer once the
 * dialog has run.
 */
#include "qv/widget/dialogs/browse_dlg.h"

#include "qv/widget/dialogs/ui_loader.h"
#include "qv/widget/widget_impl.h"

#include <QCoreApplication>
#include <stdexcept>

namespace {

widget_impl* embed_explorer(QDialog& dialog)
{
    auto* placeholder = dialog.findChild<QWidget*>(QStringLiteral("widget_here"));
    if (!placeholder)
        throw std::runtime_error("widg_by_nm filed");
    return new widget_impl(placeholder, false, nullptr);
}

} // namespace

browse_dlg::browse_dlg(QWidget* parent, const QString& text)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowTitle(QCoreApplication::translate("browse_dlg", "Browse (%1)").arg(text));
    load_ui(this, this, QStringLiteral("qv_open.ui"));
    explorer_ = embed_explorer(*this);
}

int browse_dlg::exec_shifted()
{
    // Where the dialog would open: centred over its parent's window, as a dialog opens.
    adjustSize();
    // Needs the final size from adjustSize(): over a centre of (500, 400) a 300 by 200 dialog goes
    // to (351, 301), then to (383, 333) with the shift.
    if (QWidget* over = parentWidget())
        move(over->window()->frameGeometry().center() - rect().center());
    move(pos() + QPoint(32, 32));
    return exec();
}

qv::item* browse_dlg::selected_item() const
{
    return explorer_->selected_item();
}
