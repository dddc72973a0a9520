// Calls carried from the worker to the UI thread: their order, their results, operations nested
// inside a wait, carried calls that throw, and the warning box.
#include "../recording_sink.h"
#include "threading_fixture.h"

#include "diagnostics/log_sink.h"
#include "threading/bkg_thrd.h"
#include "threading/bkg_thrd_use.h"
#include "threading/msgbox_warn.h"
#include "threading/ui_call.h"
#include "threading/ui_evt_receiver.h"
#include "threading/ui_post.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The operations of a nesting test, one level per handle. An operation above level 0 waits for a
// UI-thread answer whose call launches the level below and delivers events until that one has
// ended, as the browse dialog does when its own tree enters an item.
class nesting {
public:
    explicit nesting(int depth)
    {
        for (int level = 0; level <= depth; ++level) {
            recorders.push_back(std::make_unique<done_recorder>(log, QString::number(level)));
            handles.push_back(std::make_unique<bkg_thrd_use>(recorders.back().get()));
        }
    }

    void launch(int level)
    {
        handles[level]->launch([this, level](cancel_token&) {
            log.add_from_worker(QString("start %1").arg(level));
            if (level > 0) {
                const int answer = ui_call<int>([this, level] { return answer_level(level); });
                log.add_from_worker(QString("answer %1").arg(answer));
            }
            log.add_from_worker(QString("end %1").arg(level));
        });
    }

    // The log of one round at this depth, from the top level down and back.
    static QStringList expected(int depth)
    {
        QStringList entries;
        for (int level = depth; level >= 0; --level)
            entries << QString("start %1").arg(level);
        for (int level = 0; level <= depth; ++level) {
            if (level > 0)
                entries << QString("answer %1").arg(level);
            entries << QString("end %1").arg(level) << QString("%1 done").arg(level);
        }
        return entries;
    }

    event_log log;
    std::vector<std::unique_ptr<done_recorder>> recorders;
    std::vector<std::unique_ptr<bkg_thrd_use>> handles;

private:
    int answer_level(int level)
    {
        const done_recorder& below = *recorders[level - 1];
        const int before = below.count;
        launch(level - 1);
        return run_events_until([&] { return below.count == before + 1; }) ? level : -1;
    }
};

// Answers the next modal message box: notes what it shows and presses its default button.
class msgbox_answerer : public QObject {
public:
    msgbox_answerer()
    {
        connect(&poll, &QTimer::timeout, this, &msgbox_answerer::answer);
        poll.start(10);
    }

    QString title, text;
    QMessageBox::StandardButtons buttons;
    bool default_is_ok = false;
    bool warning_icon = false;
    bool answered = false;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered)
            return;
        title = box->windowTitle();
        text = box->text();
        warning_icon = box->icon() == QMessageBox::Warning;
        buttons = box->standardButtons();
        default_is_ok = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Ok);
        answered = true;
        if (QPushButton* button = box->defaultButton())
            button->click();
        else
            box->close(); // default_is_ok records the fault
    }

    QTimer poll;
};

} // namespace

class tst_ui_call : public QObject {
    Q_OBJECT

private slots:
    void posted_calls_run_later_in_order();
    void ui_call_returns_the_value_of_the_ui_thread();
    void nested_operations_end_before_the_outer_answer_data();
    void nested_operations_end_before_the_outer_answer();
    void escaped_exception_is_traced_and_nothing_hangs_data();
    void escaped_exception_is_traced_and_nothing_hangs();
    void msgbox_warn_shows_one_default_ok_button();
    void discarded_call_releases_its_thread();
    void discarded_posted_calls_free_their_values_safely();
    void ending_operations_gives_up_their_waits_data();
    void ending_operations_gives_up_their_waits();
    void application_ending_while_an_operation_waits();
};

// ui_post returns before its call runs; the calls run on the UI thread in posting order, before
// the done() that the operation's end posts.
void tst_ui_call::posted_calls_run_later_in_order()
{
    event_log log;
    done_recorder rec(log, "op");
    bkg_thrd_use h(&rec);
    std::promise<void> posted;
    h.launch([&](cancel_token&) {
        ui_post([&log] { log.add("set_children"); });
        ui_post([&log] { log.add("setOpen"); });
        posted.set_value();
    });

    // The UI thread delivers nothing while it waits here.
    QVERIFY(posted.get_future().wait_for(std::chrono::milliseconds(timeout_ms))
            == std::future_status::ready);
    QVERIFY(log.take().isEmpty());
    QVERIFY(run_events_until([&] { return rec.count == 1; }));
    QCOMPARE(log.take(), (QStringList{"set_children", "setOpen", "op done"}));
}

void tst_ui_call::ui_call_returns_the_value_of_the_ui_thread()
{
    event_log log;
    done_recorder rec(log, "op");
    bkg_thrd_use h(&rec);
    h.launch([&](cancel_token&) {
        bool ok = false; // written on the UI thread through the carried pointer
        const QString text = ui_call<QString>([ok_flag = &ok] {
            *ok_flag = on_main_thread();
            return QString("secret");
        });
        log.add_from_worker(ok ? "answer " + text : "ran off the UI thread");
    });

    QVERIFY(run_events_until([&] { return rec.count == 1; }));
    QCOMPARE(log.take(), (QStringList{"answer secret", "op done"}));

    // On the UI thread itself, which would wait for itself, the call is made directly.
    QCOMPARE(ui_call<int>([] { return 3; }), 3);
}

void tst_ui_call::nested_operations_end_before_the_outer_answer_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("no nesting") << 0;
    QTest::newRow("one level") << 1;
    QTest::newRow("two levels") << 2;
}

// Repeated, so that a race in the hand-overs would show (under ThreadSanitizer above all).
void tst_ui_call::nested_operations_end_before_the_outer_answer()
{
    QFETCH(int, depth);
    nesting ops(depth);
    const done_recorder& top = *ops.recorders[depth];
    for (int round = 0; round < 300; ++round) {
        ops.launch(depth);
        QVERIFY(run_events_until([&] { return top.count == round + 1; }));
        QCOMPARE(ops.log.take(), nesting::expected(depth));
    }
}

void tst_ui_call::escaped_exception_is_traced_and_nothing_hangs_data()
{
    QTest::addColumn<QString>("carrier");
    QTest::addColumn<bool>("standard");
    for (const char* carrier : {"ui_post", "ui_call", "operation"}) {
        QTest::addRow("%s, std::exception", carrier) << QString(carrier) << true;
        QTest::addRow("%s, other", carrier) << QString(carrier) << false;
    }
}

// A call that breaks the rule and throws: its trace names the catch site and goes to the current
// sink and out as a warning; a waiting thread gets the default result; the operation ends and its
// done() comes.
void tst_ui_call::escaped_exception_is_traced_and_nothing_hangs()
{
    QFETCH(QString, carrier);
    QFETCH(bool, standard);
    const QString what = standard ? "boom" : "unknown exception";
    const auto fail = [standard] {
        if (standard)
            throw std::runtime_error("boom");
        throw 42;
    };

    recording_sink sink;
    const scoped_sink ui_sink(&sink);
    event_log log;
    done_recorder rec(log, "op");
    bkg_thrd_use h(&rec);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Exception in threading/\\S+\\(\\d+\\): " + what + "$"));
    h.launch([&](cancel_token&) {
        if (carrier == "ui_post") {
            ui_post(fail);
        } else if (carrier == "ui_call") {
            const int answer = ui_call<int>([&fail] {
                fail();
                return 7;
            });
            log.add_from_worker(QString("answer %1").arg(answer));
        } else {
            fail();
        }
    });

    QVERIFY(run_events_until([&] { return rec.count == 1; }));
    const QStringList answer = carrier == "ui_call" ? QStringList{"answer 0"} : QStringList{};
    QCOMPARE(log.take(), answer + QStringList{"op done"});
    if (carrier == "operation") {
        QVERIFY(sink.calls.isEmpty()); // the worker has no sink of the UI thread's
    } else {
        const QRegularExpression trace("^Exception in threading/ui_evt_receiver.cpp\\(\\d+\\): " +
                                       what + "\n$");
        QVERIFY2(trace.match(sink.text()).hasMatch(), qPrintable(sink.text()));
    }
}

void tst_ui_call::msgbox_warn_shows_one_default_ok_button()
{
    QWidget parent;
    event_log log;
    done_recorder rec(log, "op");
    bkg_thrd_use h(&rec);
    msgbox_answerer answerer;
    h.launch([&](cancel_token&) { ui_post(msgbox_warn{&parent, "The disk is full."}); });

    QVERIFY(run_events_until([&] { return answerer.answered && rec.count == 1; }));
    QCOMPARE(answerer.title, QString("Quarvel"));
    QCOMPARE(answerer.text, QString("The disk is full."));
    QVERIFY(answerer.warning_icon);
    QCOMPARE(answerer.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(answerer.default_is_ok);
}

// A call that Qt deletes undelivered (posted events removed, the application ending) lets its
// waiting thread go on with the default result.
void tst_ui_call::discarded_call_releases_its_thread()
{
    event_log log;
    std::atomic<bool> answered{false};
    bkg_thrd_use h;
    h.launch([&](cancel_token&) {
        const int answer = ui_call<int>([] { return 7; });
        log.add_from_worker(QString("answer %1").arg(answer));
        answered = true;
    });
    QVERIFY(spin_until([] { return bkg_thrd::instance().innermost_waits(); }));
    // No event is delivered meanwhile: only the discarding can answer.
    QVERIFY(spin_until([&] {
        QCoreApplication::removePostedEvents(&ui_evt_receiver::instance());
        return answered.load();
    }));
    QCOMPARE(log.take(), QStringList{"answer 0"});
}

// Posted calls that Qt deletes undelivered free what they carry on the UI thread, after what
// their poster wrote: under ThreadSanitizer, a hand-over missing there is a race on every one.
// The two threads share nothing else that orders them: the count is relaxed on purpose.
void tst_ui_call::discarded_posted_calls_free_their_values_safely()
{
    constexpr int calls = 500;
    std::atomic<int> posted{0};
    std::atomic<int> ran{0};
    std::thread poster([&] {
        for (int i = 0; i < calls; ++i) {
            ui_post([&ran, values = std::vector<int>(64, i)] { ran += values.front() >= 0; });
            posted.fetch_add(1, std::memory_order_relaxed);
        }
    });
    const bool all_posted = spin_until([&] {
        QCoreApplication::removePostedEvents(&ui_evt_receiver::instance(), QEvent::User);
        return posted.load(std::memory_order_relaxed) == calls;
    });
    poster.join();
    QCoreApplication::removePostedEvents(&ui_evt_receiver::instance(), QEvent::User);
    QVERIFY(all_posted);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ran.load(), 0);
}

void tst_ui_call::ending_operations_gives_up_their_waits_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("before the call is delivered") << "queued" << QStringList{"answer 0", "op done"};
    QTest::newRow("while the call runs")
        << "in the call" << QStringList{"answer 0", "call returns", "op done"};
    QTest::newRow("while a nested operation runs")
        << "nested" << QStringList{"inner cancelled", "answer 0", "call returns", "inner done", "op done"};
}

// A handle's end_operations gives up the waits of its operations: from the innermost operation
// down, each is cancelled and waited for, a wait for the UI thread ends with the default result,
// and a call delivered later does not run.
void tst_ui_call::ending_operations_gives_up_their_waits()
{
    QFETCH(QString, when);
    QFETCH(QStringList, expected);
    event_log log;
    done_recorder rec(log, "op"), inner_rec(log, "inner");
    bkg_thrd_use outer(&rec), inner(&inner_rec);
    std::atomic<bool> inner_started{false};
    const auto inner_op = [&](cancel_token& token) {
        inner_started = true;
        if (spin_until([&token] { return token.is_cancelled(); }))
            log.add_from_worker("inner cancelled");
    };
    outer.launch([&](cancel_token&) {
        const int answer = ui_call<int>([&] {
            if (when == QLatin1String("queued")) {
                log.add("call ran");
                return 7;
            }
            if (when == QLatin1String("nested")) {
                inner.launch(inner_op);
                spin_until([&] { return inner_started.load(); });
            }
            outer.end_operations();
            log.add("call returns");
            return 7;
        });
        log.add_from_worker(QString("answer %1").arg(answer));
    });
    if (when == QLatin1String("queued")) {
        QVERIFY(spin_until([] { return bkg_thrd::instance().innermost_waits(); }));
        outer.end_operations();
    }
    QVERIFY(run_events_until([&] { return rec.count == 1; }));
    QCOMPARE(log.take(), expected);
}

namespace {

// The application ends while an operation waits for a call that is never delivered.
int end_while_waiting(int argc, char** argv)
{
    auto app = std::make_unique<QApplication>(argc, argv);
    bkg_thrd_use h;
    h.launch([](cancel_token&) { ui_call<int>([] { return 1; }); });
    if (!spin_until([] { return bkg_thrd::instance().innermost_waits(); }))
        return 2;
    app.reset();
    return 0;
}

} // namespace

// The process must end: the deleted call releases the operation, and the worker stops.
void tst_ui_call::application_ending_while_an_operation_waits()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QV_END_WHILE_WAITING"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    const bool ended = child.waitForFinished(timeout_ms / 2);
    if (!ended)
        child.kill();
    QVERIFY2(ended, "the process hangs at its end");
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().constData());
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QV_END_WHILE_WAITING"))
        return end_while_waiting(argc, argv);
    QApplication app(argc, argv);
    tst_ui_call test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ui_call.moc"
