// create_widget when the engine or its root enumerator cannot be made. The engine factory and
// roots() answer null only when making their object fails: when discovery fails (here: a host sink
// that throws what no catch site expects), or when memory runs out. For the latter this executable
// replaces the global operator new, and a test arms it to fail the next allocation of that
// object's size on the test's own thread. The allocator stays malloc and free, so
// AddressSanitizer still checks every block.
#include "../engine/common/plugin_folder.h"
#include "../recording_sink.h"
#include "qv/engine/engine_impl.h"
#include "qv/engine/enum_plugins.h"
#include "qv/engine/plugin_list.h"
#include "qv/widget/create_widget.h"
#include "qv/widget/widget_impl.h"
#include "threading/bkg_thrd.h"
#include "tree_text.h"

#include <QtTest>

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t failing_size = 0; // 0: nothing is armed on this thread

void* allocate(std::size_t size)
{
    if (size != 0 && size == failing_size) {
        failing_size = 0;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* allocate_or_null(std::size_t size) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Records like any sink, and throws 42, no standard exception, at the first trace that begins with
// throw_at (once; never while it is empty).
class throwing_sink final : public recording_sink {
public:
    void trace(const char* text) override
    {
        recording_sink::trace(text);
        if (!throw_at.isEmpty() && QString::fromUtf8(text).startsWith(throw_at)) {
            throw_at.clear();
            throw 42;
        }
    }

    QString throw_at;
};

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate_or_null(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate_or_null(size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

class tst_create_failures : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void without_an_engine_there_is_no_widget_data();
    void without_an_engine_there_is_no_widget();
    void without_root_items_there_is_no_widget();

private:
    // create_widget in window with the next allocation of size failing (0: none); checks what
    // every failed creation must show, with cause as the first exception's text, and returns
    // whether it did.
    bool create_failing(QWidget& window, std::size_t size, const QString& cause);

    throwing_sink sink_;
    std::unique_ptr<plugin_folder> plugins_;
    QString library_;
};

void tst_create_failures::init()
{
    plugins_ = std::make_unique<plugin_folder>();
    library_ = plugins_->add("disk.so", "item disk\n  folder\n  item inside\n");
    sink_.calls.clear();
    sink_.throw_at.clear();
}

void tst_create_failures::cleanup()
{
    QCOMPARE(process_plugins().users, 0);
    QCOMPARE(bkg_thrd::instance().user_count(), 0);
    QCOMPARE(plugins_->unreleased(), QString());
    plugins_.reset();
}

bool tst_create_failures::create_failing(QWidget& window, std::size_t size, const QString& cause)
{
    const int workers = bkg_thrd::instance().user_count();
    const int plugin_users = process_plugins().users;
    sink_.calls.clear();
    failing_size = size;
    qv::widget* made = create_widget(&window, false, &sink_);
    const bool hit = size == 0 || failing_size == 0;
    failing_size = 0;

    [&] {
        QVERIFY(hit);
        QCOMPARE(made, nullptr);
        // The failure is traced where it was caught, then the missing object.
        const QStringList exceptions = sink_.calls.filter("Exception in ");
        QCOMPARE(exceptions.size(), 2);
        QVERIFY2(exceptions[0].endsWith("): " + cause + "\n"), qPrintable(exceptions[0]));
        QVERIFY2(QRegularExpression(R"(^Exception in qv/widget/widget\.cpp\(\d+\): )"
                                    R"(qv pointer is null\n$)")
                     .match(exceptions[1])
                     .hasMatch(),
                 qPrintable(exceptions[1]));
        QVERIFY(window.findChildren<QTreeWidget*>().isEmpty());
        QVERIFY(!window.layout());
        // What the failed widget took, it gave back once.
        QCOMPARE(bkg_thrd::instance().user_count(), workers);
        QCOMPARE(process_plugins().users, plugin_users);
    }();
    return !QTest::currentTestFailed();
}

void tst_create_failures::without_an_engine_there_is_no_widget_data()
{
    QTest::addColumn<bool>("sink_throws"); // else memory runs out for the engine
    QTest::addColumn<QString>("cause");
    QTest::newRow("memory runs out") << false << "std::bad_alloc";
    QTest::newRow("the sink throws while the plug-ins load") << true << "unknown exception";
}

// What discovery had loaded when it failed, it lets go again; the next explorer finds the
// plug-ins unused and loads them afresh.
void tst_create_failures::without_an_engine_there_is_no_widget()
{
    QFETCH(bool, sink_throws);
    QFETCH(QString, cause);
    QWidget window;
    if (sink_throws)
        sink_.throw_at = "loaded plugin ";
    QVERIFY(create_failing(window, sink_throws ? 0 : sizeof(engine_impl), cause));
    QVERIFY(sink_.throw_at.isEmpty());
    QCOMPARE(sink_.calls.count("loaded plugin " + library_ + "\n"), int(sink_throws));
    QCOMPARE(sink_.calls.count("unloaded plugin " + library_ + "\n"), int(sink_throws));

    sink_.calls.clear();
    auto next = std::make_unique<QWidget>();
    auto* explorer = static_cast<widget_impl*>(create_widget(next.get(), false, &sink_));
    QVERIFY(explorer);
    QCOMPARE(sink_.calls.count("loaded plugin " + library_ + "\n"), 1);
    QCOMPARE(top_level_names(*explorer->view()), QStringList{"disk"});
    next.reset();
    QCOMPARE(sink_.calls.count("unloaded plugin " + library_ + "\n"), 1);
}

// Another explorer keeps the plug-ins loaded, so the failing creation loads nothing and its
// engine is the one object made before the root enumerator; it is released, and the plug-ins
// stay loaded for the explorer that is left.
void tst_create_failures::without_root_items_there_is_no_widget()
{
    auto first = std::make_unique<QWidget>();
    auto* explorer = static_cast<widget_impl*>(create_widget(first.get(), false, &sink_));
    QVERIFY(explorer);
    QVERIFY(explorer->view()->topLevelItemCount() == 1);

    QWidget window;
    QVERIFY(create_failing(window, sizeof(enum_plugins), "std::bad_alloc"));
    QVERIFY(!sink_.text().contains("unloaded plugin"));
    QCOMPARE(top_level_names(*explorer->view()), QStringList{"disk"});
    explorer->view()->expandItem(explorer->view()->topLevelItem(0));
    QCOMPARE(child_names(*explorer->view()->topLevelItem(0)), QStringList{"1. inside"});

    first.reset();
    QCOMPARE(sink_.calls.count("unloaded plugin " + library_ + "\n"), 1);
}

QTEST_MAIN(tst_create_failures)
#include "tst_create_failures.moc"
