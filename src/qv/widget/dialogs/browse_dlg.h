// The dialog in which the user picks an item for a plug-in that asked for one.
#pragma once

#include <qv/item.h>

#include <QDialog>

class widget_impl;

// Holds a complete second explorer (single selection, no trace sink) in the placeholder
// "widget_here" of the form "qv_open.ui", whose buttons accept or reject the dialog. The embedded
// explorer goes with the dialog. UI thread only.
class browse_dlg : public QDialog {
    Q_OBJECT

public:
    // Captioned "Browse (text)". Throws when the form cannot be loaded, has no placeholder, or
    // the embedded explorer cannot be made.
    browse_dlg(QWidget* parent, const QString& text);

    // Runs the dialog modally, 32 pixels right of and below where it would open otherwise, so
    // that nested dialogs do not cover each other exactly.
    int exec_shifted();
    // The item of the embedded explorer's selected row (owned by the row), or null.
    qv::item* selected_item() const;

private:
    widget_impl* explorer_;
};
