/*
 * Checks how trace text is cut into prefixed lines, which sink a thread's traces reach, what
 * exception traces and error texts look like, and what a capture keeps. Traces go into a
 * recording_sink, either passed straight to the function or installed with scoped_sink, and the
 * list of calls is compared, so the boundaries between calls count as well as the text. Sinks and
 * captures belong to one thread, so two cases start a second thread and join it before checking.
 */
#include "../recording_sink.h"
#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"

#include <QtTest>

#include <thread>

class tst_diagnostics : public QObject {
    Q_OBJECT

private slots:
    void trace_lines_splits_and_prefixes_data();
    void trace_lines_splits_and_prefixes();
    void trace_lines_keeps_state_across_calls();
    void traces_without_sink_are_dropped();
    void scopes_nest_and_restore_on_exception();
    void sinks_are_per_thread();
    void exception_trace_keeps_percent_signs();
    void error_texts();
    void error_win32_builds_text_once();
    void captures_keep_one_read_per_thread();
};

void tst_diagnostics::trace_lines_splits_and_prefixes_data()
{
    QTest::addColumn<bool>("at_start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("at_start_after");

    // Each line start gives a separate call for the prefix, then one for the text up to and
    // including its line end. The flag ends true because the text closes its last line.
    QTest::newRow("two lines") << true << "a\nb\n" << QStringList{"P", "a\n", "P", "b\n"} << true;
    // The text starts in the middle of a line, so "b\n" goes out bare and the first prefix comes
    // before "c".
    QTest::newRow("continued line") << false << "b\nc" << QStringList{"b\n", "P", "c"} << false;
    QTest::newRow("empty text") << true << "" << QStringList{} << true;
    // Empty text must not change the flag in either direction, or the rest of an open line would
    // get a prefix.
    QTest::newRow("empty text keeps false") << false << "" << QStringList{} << false;
    QTest::newRow("lone line end") << true << "\n" << QStringList{"P", "\n"} << true;
    QTest::newRow("unfinished") << true << "x" << QStringList{"P", "x"} << false;
    QTest::newRow("blank lines") << true << "\n\nz" << QStringList{"P", "\n", "P", "\n", "P", "z"}
                                 << false;
}

void tst_diagnostics::trace_lines_splits_and_prefixes()
{
    QFETCH(bool, at_start);
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    QFETCH(bool, at_start_after);

    recording_sink sink;
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the call. at_start is passed by reference and holds the new state afterwards.
    trace_lines(&sink, "P", text.toUtf8().constData(), at_start);
    QCOMPARE(sink.calls, calls);
    QCOMPARE(at_start, at_start_after);
}

void tst_diagnostics::trace_lines_keeps_state_across_calls()
{
    recording_sink sink;
    bool at_start = false;
    // Ends inside the line "c" and leaves the flag false, so the next call passes "d\n" on without
    // a second prefix.
    trace_lines(&sink, "P", "b\nc", at_start);
    trace_lines(&sink, "P", "d\n", at_start);
    QCOMPARE(sink.calls, (QStringList{"b\n", "P", "c", "d\n"}));
    QVERIFY(at_start);

    bool untouched = true;
    trace_lines(nullptr, "P", "text\n", untouched);
    QVERIFY(untouched);
}

void tst_diagnostics::traces_without_sink_are_dropped()
{
    QVERIFY(!current_sink());
    trace("dropped\n");
    trace_exception("a", 7, "b");
    // A scope may install null, which must act like having no sink at all.
    scoped_sink silenced(nullptr);
    trace("dropped too\n");
}

void tst_diagnostics::scopes_nest_and_restore_on_exception()
{
    recording_sink outer, inner;
    {
        scoped_sink a(&outer);
        try {
            scoped_sink b(&inner);
            QCOMPARE(current_sink(), &inner);
            throw std::runtime_error("boom");
        } catch (const std::exception& e) {
            // The inner scope is undone before the handler writes its trace.
            QV_TRACE_EXCEPTION(e);
        }
        QCOMPARE(current_sink(), &outer);
    }
    QVERIFY(!current_sink());
    QVERIFY(inner.calls.isEmpty());
    // The whole exception trace, with its line end, arrives as one call.
    QCOMPARE(outer.calls.size(), 1);
    QVERIFY2(outer.calls[0].startsWith("Exception in ")
                 && outer.calls[0].contains("tst_diagnostics.cpp("),
             qPrintable(outer.calls[0]));
    QVERIFY(outer.calls[0].endsWith("): boom\n"));
}

void tst_diagnostics::sinks_are_per_thread()
{
    recording_sink ui_sink;
    scoped_sink installed(&ui_sink);
    // Starts non-null, so the check below passes only if the other thread really stored a null.
    qv::client_callbacks* seen_on_other_thread = &ui_sink;
    std::thread([&] { seen_on_other_thread = current_sink(); }).join();
    QVERIFY(!seen_on_other_thread);
    QCOMPARE(current_sink(), &ui_sink);
}

void tst_diagnostics::exception_trace_keeps_percent_signs()
{
    recording_sink sink;
    scoped_sink installed(&sink);
    trace_exception("a", 7, "b");
    trace_exception("f.cpp", 12, "100% %1% %s");
    QCOMPARE(sink.calls,
             (QStringList{"Exception in a(7): b\n", "Exception in f.cpp(12): 100% %1% %s\n"}));
}

void tst_diagnostics::error_texts()
{
    QCOMPARE(qv::destroyable_ptr_null().what(), "qv pointer is null");
    QCOMPARE(error_load_ui("qv_open.ui").what(), "Error loading widget from qv_open.ui");
    // Without a leading text the separator still comes first.
    QCOMPARE(error_win32(5).what(), ", Win32 error: 5");
    QCOMPARE(error_win32(112, "x").what(), "x, Win32 error: 112");
}

void tst_diagnostics::error_win32_builds_text_once()
{
    const error_win32 error(5);
    const char* first = error.what();
    QCOMPARE(error.what(), first);
    // QCOMPARE compares the contents of C strings; the casts make it compare addresses, which
    // shows that a second what() returns the same buffer.
    QCOMPARE(static_cast<const void*>(error.what()), static_cast<const void*>(first));
}

// What a read keeps: the text given while a capture lives on the thread, shared by the captures
// nested in it, bounded, and nothing of another thread's or of the time before.
void tst_diagnostics::captures_keep_one_read_per_thread()
{
    trace_capture::keep("before\n");
    {
        const trace_capture read;
        QCOMPARE(read.text(), std::string());
        trace_capture::keep("a ");
        {
            const trace_capture nested;
            trace_capture::keep("b\n");
            QCOMPARE(nested.text(), std::string("a b\n"));
        }
        trace_capture::keep(nullptr);
        // The new thread has no capture of its own, so its text is dropped although one lives
        // here.
        std::thread([] { trace_capture::keep("other thread\n"); }).join();
        trace_capture::keep("c\n");
        QCOMPARE(read.text(), std::string("a b\nc\n"));
    }
    const trace_capture next;
    const std::string long_line(trace_capture::limit, 'x');
    trace_capture::keep("d");
    // With "d" already kept, only limit - 1 of these characters fit: the line is cut rather than
    // refused, and the "e" after it finds no room.
    trace_capture::keep(long_line.c_str());
    trace_capture::keep("e");
    QCOMPARE(next.text().size(), trace_capture::limit);
    QCOMPARE(next.text().substr(0, 2), std::string("dx"));
}

QTEST_APPLESS_MAIN(tst_diagnostics)
#include "tst_diagnostics.moc"
