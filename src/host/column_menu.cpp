/*
 * Keeps the menu's check marks, the saved setting and the explorer's optional columns in step. The
 * constructor fills the checks from the setting; attach() then pushes them to the explorer, and
 * each click saves and pushes them again. After a click, and whenever the menu is about to open,
 * the checks are read back from the explorer.
 */
#include "column_menu.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

const char* const settings_key = "optional_columns";

QString translated(const char* text)
{
    return QCoreApplication::translate("column_menu", text);
}

} // namespace

column_menu::column_menu(QWidget* parent) : QMenu(translated("&Columns"), parent)
{
    setObjectName(QStringLiteral("columns_menu"));
    const struct {
        qv::optional_columns column;
        QString text;
        const char* name;
    } columns[] = {
        {qv::column_accessed, translated("&Accessed"), "column_accessed"},
        {qv::column_changed, translated("C&hanged"), "column_changed"},
        {qv::column_created, translated("C&reated"), "column_created"},
        {qv::column_mode, translated("&Mode"), "column_mode"},
        {qv::column_owner, translated("&Owner"), "column_owner"},
        {qv::column_id, translated("&ID"), "column_id"},
    };
    // A bit mask of columns; a missing or non-numeric setting gives 0, so nothing is checked.
    const qv::optional_columns remembered = QSettings().value(settings_key, 0u).toUInt();
    for (const auto& entry : columns) {
        QAction* action = addAction(entry.text);
        action->setObjectName(QLatin1String(entry.name));
        action->setData(entry.column);
        action->setCheckable(true);
        action->setChecked(remembered & entry.column);
        // triggered, unlike toggled, is not emitted by setChecked(), so setting the checks from
        // code does not call apply().
        connect(action, &QAction::triggered, this, &column_menu::apply);
    }
    connect(this, &QMenu::aboutToShow, this, &column_menu::show_explorer_columns);
}

void column_menu::attach(qv::widget* explorer)
{
    explorer_ = explorer;
    explorer->set_shown_columns(checked());
}

qv::optional_columns column_menu::checked() const
{
    qv::optional_columns columns = 0;
    for (const QAction* action : actions()) {
        if (action->isChecked())
            columns |= action->data().toUInt();
    }
    return columns;
}

void column_menu::apply()
{
    QSettings().setValue(settings_key, checked());
    if (explorer_)
        explorer_->set_shown_columns(checked());
    show_explorer_columns();
}

void column_menu::show_explorer_columns()
{
    // Null before attach() and once the explorer is destroyed; the checks then stay as they are.
    if (!explorer_)
        return;
    const qv::optional_columns shown = explorer_->shown_columns();
    for (QAction* action : actions())
        action->setChecked(shown & action->data().toUInt());
}
