// Answers the modal dialogs and menus of an operations test as the user would, one step at a
// time: each step waits for its kind of window, notes what it shows and presses a button.
// A dialog or menu that no step answers would keep its event loop running, and the test with it:
// it is recorded as a failure of the test and closed at once when no step is left, or when the
// next step has not taken it within unanswered_limit_ms.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <QPointer>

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
    QStringList unexpected;        // "<class> <caption>: <text>" of each window closed unanswered

    // Far longer than a step takes to find its window on a slow machine.
    static constexpr int unanswered_limit_ms = 5000;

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
        // Held so: a step may delete the window it answers (or the window that holds it).
        const QPointer<QWidget> before = awaiting_answer();
        if (!steps_.empty() && steps_.front()(nullptr)) {
            steps_.pop_front();
            answered_ = before;
            waiting_for_ = nullptr;
            return;
        }
        QWidget* window = awaiting_answer();
        if (!window)
            return;
        if (window != waiting_for_) {
            waiting_for_ = window;
            waiting_.start();
        }
        // A window just answered may take a moment to go.
        const bool nothing_will_answer = steps_.empty() && window != answered_;
        if (nothing_will_answer || waiting_.hasExpired(unanswered_limit_ms))
            close_unexpected(window);
    }

    // The menu or modal dialog that waits for the user; the explorer's progress dialog waits for
    // its operation instead.
    static QWidget* awaiting_answer()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        QWidget* modal = QApplication::activeModalWidget();
        return modal && !modal->inherits("progr") ? modal : nullptr;
    }

    void close_unexpected(QWidget* window)
    {
        QString text;
        if (auto* box = qobject_cast<QMessageBox*>(window))
            text = box->text();
        else if (auto* prompt = qobject_cast<QInputDialog*>(window))
            text = prompt->labelText();
        const QString what = QString::fromLatin1(window->metaObject()->className()) + ' '
            + window->windowTitle() + ": " + text;
        unexpected << what;
        QTest::qFail(qPrintable("a window that no step answers: " + what), __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
        waiting_for_ = nullptr;
    }

    std::deque<std::function<bool(QWidget*)>> steps_;
    QTimer poll_;
    QPointer<QWidget> answered_;    // the window that the last step answered
    QPointer<QWidget> waiting_for_; // the window awaiting an answer since waiting_ started
    QElapsedTimer waiting_;
};
