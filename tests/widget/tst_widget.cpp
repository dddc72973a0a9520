// The explorer made through create_widget, as a host makes it: the tree, its life and its end.
#include "../recording_sink.h"
#include "qv/widget/progr.h"
#include "qv/widget/widget_impl.h"
#include "threading/bkg_thrd.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPointer>
#include <QDeadlineTimer>
#include <QtTest>

#include <atomic>
#include <thread>

extern "C" qv::widget* create_widget(QWidget* parent, bool multi_select,
                                     qv::client_callbacks* sink);

namespace {

QString app_path(const QString& relative)
{
    return QCoreApplication::applicationDirPath() + "/" + relative;
}

QStringList header_titles(const QTreeWidget& view)
{
    QStringList titles;
    for (int i = 0; i < view.columnCount(); ++i)
        titles << view.headerItem()->text(i);
    return titles;
}

} // namespace

class tst_widget : public QObject {
    Q_OBJECT

private slots:
    void init();
    void without_plugins_the_tree_is_empty();
    void selection_mode_data();
    void selection_mode();
    void missing_progress_form_gives_no_widget();
    void null_sink_drops_traces();
    void column_titles_follow_the_translation();
    void progress_dialog_closes_only_on_request();
    void teardown_order();

private:
    recording_sink sink_;
};

void tst_widget::init()
{
    QDir(app_path("plugins")).removeRecursively();
    sink_.calls.clear();
}

void tst_widget::without_plugins_the_tree_is_empty()
{
    QWidget window;
    qv::widget* made = create_widget(&window, false, &sink_);
    QVERIFY(made);
    auto* explorer = static_cast<widget_impl*>(made);
    QCOMPARE(explorer->view()->parentWidget(), &window);
    QCOMPARE(header_titles(*explorer->view()), (QStringList{"Name", "Size", "Modified"}));
    QCOMPARE(explorer->view()->topLevelItemCount(), 0);
    QVERIFY(!explorer->select_at(0, 0));
    QVERIFY(!explorer->jump_to_path("/anything", false));
    QCOMPARE(sink_.calls, QStringList{"widget_impl::jump_to_path: /anything\n"});
    explorer->reset();
}

void tst_widget::selection_mode_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<int>("mode");
    QTest::newRow("single") << false << int(QAbstractItemView::SingleSelection);
    QTest::newRow("extended") << true << int(QAbstractItemView::ExtendedSelection);
}

void tst_widget::selection_mode()
{
    QFETCH(bool, multi);
    QFETCH(int, mode);
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, multi, &sink_));
    QVERIFY(explorer);
    QCOMPARE(int(explorer->view()->selectionMode()), mode);
}

void tst_widget::missing_progress_form_gives_no_widget()
{
    const QString form = app_path("ui/qv_progr.ui");
    QVERIFY(QFile::rename(form, form + ".away"));
    QWidget window;
    qv::widget* made = create_widget(&window, false, &sink_);
    QVERIFY(QFile::rename(form + ".away", form));

    QCOMPARE(made, nullptr);
    QCOMPARE(sink_.calls.size(), 1);
    QVERIFY2(QRegularExpression(R"(^Exception in qv/widget/create_widget\.cpp\(\d+\): )"
                                R"(Error loading widget from qv_progr\.ui\n$)")
                 .match(sink_.calls[0])
                 .hasMatch(),
             qPrintable(sink_.calls[0]));
    QVERIFY(window.findChildren<QTreeWidget*>().isEmpty());
    // The worker's handle went with the failed widget.
    QCOMPARE(bkg_thrd::instance().user_count(), 0);
}

void tst_widget::null_sink_drops_traces()
{
    QWidget window;
    qv::widget* explorer = create_widget(&window, false, nullptr);
    QVERIFY(explorer);
    QVERIFY(!explorer->jump_to_path("/x", true));
}

void tst_widget::column_titles_follow_the_translation()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, &sink_));
    QLocale::setDefault(QLocale::c());
    QVERIFY(explorer);
    QCOMPARE(header_titles(*explorer->view()), (QStringList{"Name", "Größe", "Geändert"}));
}

void tst_widget::progress_dialog_closes_only_on_request()
{
    QWidget window;
    auto* explorer = static_cast<widget_impl*>(create_widget(&window, false, &sink_));
    QVERIFY(explorer);
    progr* dialog = explorer->progress_dialog();
    QVERIFY(dialog->isModal());
    dialog->show();
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    QVERIFY(dialog->isVisible());

    // The form's cancel button reaches the running operation; the dialog stays up.
    auto* cancel = dialog->findChild<QAbstractButton*>();
    QVERIFY(cancel);
    std::atomic<bool> started{false}, saw_cancel{false};
    bkg_thrd_use worker;
    worker.launch([&](cancel_token& token) {
        started = true;
        QDeadlineTimer deadline(10000);
        while (!token.is_cancelled() && !deadline.hasExpired())
            std::this_thread::yield();
        saw_cancel = token.is_cancelled();
    });
    QTRY_VERIFY(started);
    cancel->click();
    QTRY_VERIFY(saw_cancel);
    QVERIFY(dialog->isVisible());

    dialog->post_close_request();
    dialog->post_close_request();
    QTRY_VERIFY(!dialog->isVisible());
}

void tst_widget::teardown_order()
{
    QStringList order;
    auto* window = new QWidget;
    auto* explorer = static_cast<widget_impl*>(create_widget(window, false, &sink_));
    QVERIFY(explorer);
    QVERIFY(bkg_thrd::instance().thread_running());
    QTreeWidget* view = explorer->view();
    connect(explorer, &QObject::destroyed, this, [&] {
        order << "widget";
        QCOMPARE(view->topLevelItemCount(), 0); // the rows went first
    });
    connect(explorer->progress_dialog(), &QObject::destroyed, this, [&] { order << "dialog"; });
    delete window;
    QCOMPARE(order, (QStringList{"widget", "dialog"}));
    // The last widget stopped the worker.
    QCOMPARE(bkg_thrd::instance().user_count(), 0);
    QVERIFY(!bkg_thrd::instance().thread_running());
}

QTEST_MAIN(tst_widget)
#include "tst_widget.moc"
