// The answerer itself: a window that no step answers fails the test that it appears in and is
// closed, so that the test goes on instead of waiting for ever. The windows are opened by a test
// run in a child process, whose failures are what is checked.
#include "modal_answerer.h"

#include <QtTest>

#include <cstring>

// The child's cases: each opens a window that its answerer does not take.
class unanswered_windows : public QObject {
    Q_OBJECT

private slots:
    void message_box_without_steps()
    {
        modal_answerer answerer;
        QCOMPARE(exec_later([] {
                     QMessageBox box(QMessageBox::Warning, "Quarvel", "Nobody expects this.");
                     box.exec();
                 }),
                 true);
    }

    void input_dialog_while_a_step_waits_for_a_box()
    {
        modal_answerer answerer;
        answerer.press_in_message_box();
        QCOMPARE(exec_later([] {
                     QInputDialog prompt;
                     prompt.setLabelText("Password:");
                     prompt.exec();
                 }),
                 true);
        QVERIFY(!answerer.finished());
    }

    void menu_without_steps()
    {
        modal_answerer answerer;
        QCOMPARE(exec_later([] {
                     QMenu menu;
                     menu.addAction("&Export");
                     menu.exec(QPoint(10, 10));
                 }),
                 true);
    }

private:
    // Runs show (which opens a window and waits in its event loop) from the event loop, as an
    // operation's post would; true once it has returned.
    template <class F>
    static bool exec_later(F show)
    {
        bool returned = false;
        QTimer::singleShot(0, [&] {
            show();
            returned = true;
        });
        return QTest::qWaitFor([&] { return returned; }, 30000);
    }
};

class tst_modal_answerer : public QObject {
    Q_OBJECT

private slots:
    void unanswered_window_fails_and_closes_data();
    void unanswered_window_fails_and_closes();
};

void tst_modal_answerer::unanswered_window_fails_and_closes_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("window"); // the class and caption in the failure

    QTest::newRow("message box, no step left") << "message_box_without_steps" << "QMessageBox Quarvel: Nobody expects this.";
    QTest::newRow("input dialog, a step waits for a box")
        << "input_dialog_while_a_step_waits_for_a_box" << "QInputDialog";
    QTest::newRow("menu, no step left") << "menu_without_steps" << "QMenu";
}

void tst_modal_answerer::unanswered_window_fails_and_closes()
{
    QFETCH(QString, function);
    QFETCH(QString, window);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--unanswered", function});
    QVERIFY(child.waitForStarted());
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        QFAIL("the window stayed open");
    }
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // One failure: the window's; the checks after it passed.
    QCOMPARE(child.exitCode(), 1);
    const QString failure = "FAIL!  : unanswered_windows::" + function + "() a window that no step answers: " + window;
    QVERIFY2(output.contains(failure), qPrintable(output));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--unanswered") == 0) {
        unanswered_windows cases;
        return QTest::qExec(&cases, {argv[0], argv[2]});
    }
    tst_modal_answerer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modal_answerer.moc"
