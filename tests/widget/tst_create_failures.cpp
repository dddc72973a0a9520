// create_widget when the engine or its root enumerator cannot be made. The engine factory and
// roots() answer null only when making their object fails, so this executable replaces the global
// operator new and a test arms it to fail the next allocation of that object's size on the test's
// own thread. The allocator stays malloc and free, so AddressSanitizer still checks every block.
#include "../engine/common/plugin_folder.h"
#include "../recording_sink.h"
#include "qv/engine/engine_impl.h"
#include "qv/engine/enum_plugins.h"
#include "qv/engine/plugin_list.h"
#include "qv/widget/widget_impl.h"
#include "threading/bkg_thrd.h"
#include "tree_text.h"

#include <QtTest>

#include <cstdlib>
#include <new>

extern "C" qv::widget* create_widget(QWidget* parent, bool multi_select,
                                     qv::client_callbacks* sink);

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
    void without_an_engine_there_is_no_widget();
    void without_root_items_there_is_no_widget();

private:
    // create_widget in window with the next allocation of size failing; checks what every failed
    // creation must show and returns whether it did.
    bool create_failing(QWidget& window, std::size_t size);

    recording_sink sink_;
    std::unique_ptr<plugin_folder> plugins_;
    QString library_;
};

void tst_create_failures::init()
{
    plugins_ = std::make_unique<plugin_folder>();
    library_ = plugins_->add("disk.so", "item disk\n  folder\n  item inside\n");
    sink_.calls.clear();
}

void tst_create_failures::cleanup()
{
    QCOMPARE(process_plugins().users, 0);
    QCOMPARE(bkg_thrd::instance().user_count(), 0);
    QCOMPARE(plugins_->unreleased(), QString());
    plugins_.reset();
}

bool tst_create_failures::create_failing(QWidget& window, std::size_t size)
{
    const int workers = bkg_thrd::instance().user_count();
    const int plugin_users = process_plugins().users;
    sink_.calls.clear();
    failing_size = size;
    qv::widget* made = create_widget(&window, false, &sink_);
    const bool hit = failing_size == 0;
    failing_size = 0;

    [&] {
        QVERIFY(hit);
        QCOMPARE(made, nullptr);
        // The failed allocation is traced where it was caught, then the missing object.
        const QStringList exceptions = sink_.calls.filter("Exception in ");
        QCOMPARE(exceptions.size(), 2);
        QVERIFY2(exceptions[0].endsWith("): std::bad_alloc\n"), qPrintable(exceptions[0]));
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

// Nothing was loaded for the engine that was not made; the next explorer loads the plug-in.
void tst_create_failures::without_an_engine_there_is_no_widget()
{
    QWidget window;
    QVERIFY(create_failing(window, sizeof(engine_impl)));
    QVERIFY(!sink_.text().contains("loaded plugin"));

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
    QVERIFY(create_failing(window, sizeof(enum_plugins)));
    QVERIFY(!sink_.text().contains("unloaded plugin"));
    QCOMPARE(top_level_names(*explorer->view()), QStringList{"disk"});
    explorer->view()->expandItem(explorer->view()->topLevelItem(0));
    QCOMPARE(child_names(*explorer->view()->topLevelItem(0)), QStringList{"1. inside"});

    first.reset();
    QCOMPARE(sink_.calls.count("unloaded plugin " + library_ + "\n"), 1);
}

QTEST_MAIN(tst_create_failures)
#include "tst_create_failures.moc"
