// Answers the modal dialogs and menus of an operations test as the user would, one step at a
// time: each step waits for its kind of window, notes what it shows and presses a button.
#pragma once

#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

class modal_answerer : public QObject {
public:
    modal_answerer()
    {
        connect(&poll_, &QTimer::timeout, this, &modal_answerer::answer);
        poll_.start(5);
    }

    // Notes the next message box's text and presses the button whose text is button ("" for its
    // default button). The summary after an export, which does not block the window, counts too
    // where it has such a button.
    void press_in_message_box(const QString& button = QString())
    {
        steps_.push_back([this, button](QWidget*) {
            QMessageBox* box = shown_message_box(button);
            if (!box)
                return false;
            seen << box->windowTitle() + ": " + box->text();
            QAbstractButton* target = box->defaultButton();
            for (QAbstractButton* each : box->buttons()) {
                if (each->text() == button)
                    target = each;
            }
            target->click();
            return true;
        });
    }

    // Notes the next menu's entries and chooses entry ("" dismisses the menu).
    void choose_in_menu(const QString& entry)
    {
        steps_.push_back([this, entry](QWidget*) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            QStringList entries;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                entries << action->text();
                if (action->text() == entry)
                    chosen = action;
            }
            menus << entries;
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
            return true;
        });
    }

    // Types text into the next input dialog and accepts it.
    void type_in_input_dialog(const QString& text)
    {
        steps_.push_back([this, text](QWidget*) {
            auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!prompt)
                return false;
            seen << prompt->windowTitle() + ": " + prompt->labelText();
            prompt->setTextValue(text);
            prompt->accept();
            return true;
        });
    }

    // Any other step: done returns true once it has handled what it waited for.
    void then(std::function<bool()> done)
    {
        steps_.push_back([done](QWidget*) { return done(); });
    }

    bool finished() const { return steps_.empty(); }

    QStringList seen;              // "<caption>: <text>" of each box and prompt answered
    QList<QStringList> menus;      // the entries of each menu shown

    // The modal message box, or else the export's summary where one is up with button ("" for
    // its default button).
    static QMessageBox* shown_message_box(const QString& button)
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            return box;
        for (QWidget* each : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(each);
            if (!box || !box->isVisible() || box->objectName() != QLatin1String("export_summary"))
                continue;
            for (QAbstractButton* offered : box->buttons()) {
                if (button.isEmpty() || offered->text() == button)
                    return box;
            }
        }
        return nullptr;
    }

private:
    void answer()
    {
        if (!steps_.empty() && steps_.front()(nullptr))
            steps_.pop_front();
    }

    std::deque<std::function<bool(QWidget*)>> steps_;
    QTimer poll_;
};
