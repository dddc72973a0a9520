#include "diagnostics/baselib.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <array>

int CorvaneMsgBoxEx(QWidget* parent, const QString& text, const QString& detail, const QString&,
                    const QString&, unsigned int, const QString& button0, const QString& button1,
                    const QString& button2, int default_button, int escape_button, const QString&,
                    bool* ask_again)
{
    // On the heap: a parent that the host destroys while the box is up deletes the box with it,
    // which would free a box on the stack.
    auto* box = new QMessageBox(QMessageBox::Question,
                                QCoreApplication::translate("QObject", "Quarvel"), text,
                                QMessageBox::NoButton, parent);
    const QPointer<QMessageBox> alive(box);
    box->setInformativeText(detail);

    // One role for all, so that the buttons keep the caller's order on every platform style.
    std::array<QPushButton*, 3> buttons{};
    const std::array<const QString*, 3> texts{&button0, &button1, &button2};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!texts[i]->isEmpty())
            buttons[i] = box->addButton(*texts[i], QMessageBox::ActionRole);
    }
    if (default_button >= 0 && default_button < 3 && buttons[default_button])
        box->setDefaultButton(buttons[default_button]);
    if (escape_button >= 0 && escape_button < 3 && buttons[escape_button])
        box->setEscapeButton(buttons[escape_button]);

    if (ask_again)
        box->setCheckBox(new QCheckBox(QCoreApplication::translate("baselib", "Do not ask again")));

    box->exec();
    if (!alive)
        return -1;

    if (ask_again && box->checkBox()->isChecked())
        *ask_again = false;
    int pressed = -1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] && box->clickedButton() == buttons[i])
            pressed = static_cast<int>(i);
    }
    delete box;
    return pressed;
}
