// View > Columns: which of the explorer's optional columns show, remembered across runs.
#pragma once

#include <qv/widget.h>

#include <QMenu>
#include <QPointer>

class column_menu : public QMenu {
public:
    // The menu's checks come from the settings ("optional_columns").
    explicit column_menu(QWidget* parent);

    // Shows the remembered columns in explorer, which the menu then drives.
    void attach(qv::widget* explorer);

private:
    qv::optional_columns checked() const;
    void apply();
    // The explorer refuses the call while it works: the checks show what it shows.
    void show_explorer_columns();

    QPointer<qv::widget> explorer_;
};
