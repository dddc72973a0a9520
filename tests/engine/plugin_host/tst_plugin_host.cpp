// The plug-in host: discovery and loading of the plugins folder, the use count shared by engines
// and root enumerators, the root enumeration, and how "open" is offered to the plug-ins.
#include "../common/engine_test.h"
#include "../common/plugin_folder.h"
#include "../common/recording_client.h"
#include "qv/engine/engine_impl.h"
#include "qv/engine/plugin_list.h"

#include <QtTest>

#include <optional>

// Every test, and every data row, runs between init() and cleanup(). The engines, enumerators and
// items are locals of the test, so they are gone by the time cleanup() looks for leftovers.
class tst_plugin_host : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void discovery_order_and_filtering();
    void missing_folder_gives_no_roots();
    void load_failures_are_traced_and_skipped_data();
    void load_failures_are_traced_and_skipped();
    void engines_share_one_loading();
    void failed_discovery_leaves_no_use();
    void root_enumerator_keeps_plugins_loaded();
    void root_enumeration_skips_and_survives_failures();
    void open_asks_hinted_plugins_first_data();
    void open_asks_hinted_plugins_first();
    void open_info_ownership_data();
    void open_info_ownership();
    void find_rwbs_data();
    void find_rwbs();

private:
    owned<qv::engine> make_engine(recording_client& client);

    // Optional, so that init() can build both afresh for each row. client_ lives on until the next
    // init() and therefore outlives the engines of the test, which still trace while they unload.
    std::optional<plugin_folder> folder_;
    std::optional<recording_client> client_;
};

void tst_plugin_host::init()
{
    folder_.emplace();
    client_.emplace();
}

void tst_plugin_host::cleanup()
{
    // Both results are taken first and the folder is removed before any check: the probes find the
    // copies by path, and a failing QVERIFY2 returns at once, which would leave the folder in
    // place.
    const QString left = folder_->unreleased();
    const int users = process_plugins().users;
    folder_.reset();
    QVERIFY2(left.isEmpty(), qPrintable(left));
    // A use count above zero here means that an engine or a root enumerator was not released, and
    // the next test would then share its plug-ins instead of discovering its own.
    QCOMPARE(users, 0);
}

// The client must outlive the engine and its root enumerators, because unloading is traced through
// it.
owned<qv::engine> tst_plugin_host::make_engine(recording_client& client)
{
    return owned<qv::engine>(create_engine(&client));
}

namespace {

QString loaded_trace(const QString& name)
{
    return QStringLiteral("loaded plugin ") + plugin_folder::path_of(name) + QLatin1Char('\n');
}

QString unloaded_trace(const QString& name)
{
    return QStringLiteral("unloaded plugin ") + plugin_folder::path_of(name) + QLatin1Char('\n');
}

} // namespace

void tst_plugin_host::discovery_order_and_filtering()
{
    // Added out of order on purpose. The names cover an upper-case extension, a library in a
    // sub-folder, a folder that itself ends in ".so", a second dot in the file name, a hidden file
    // and a hidden folder.
    for (const char* name : {"b.so", "A.SO", "z.so", "m/c.so", "n.so/e.so", "x.y.so", ".h.so",
                             ".hidden/d.so"})
        folder_->add(QString::fromLatin1(name));
    // A description beside a library is no library itself.
    folder_->add(QStringLiteral("f.so"), QStringLiteral("item described"));

    // Sorted by path, sub-folders included: "m/c.so" comes between "f.so" and "n.so/e.so".
    // Plug-ins are loaded, listed and unloaded in this one order.
    const QStringList order = {"A.SO", "b.so", "f.so", "m/c.so", "n.so/e.so", "z.so"};
    QStringList loaded, unloaded;
    for (const QString& name : order) {
        loaded << loaded_trace(name);
        unloaded << unloaded_trace(name);
    }
    {
        owned<qv::engine> engine = make_engine(*client_);
        QVERIFY(engine);
        // Loading happens while the engine is created, before roots() is asked for.
        QCOMPARE(client_->traces, loaded);
        // Root items without a description are named after the file alone, so "m/c.so" gives
        // "c.so", while "f.so" shows the name from its description.
        QCOMPARE(drain_names(engine->roots()),
                 (QStringList{"A.SO", "b.so", "described", "c.so", "e.so", "z.so"}));
        client_->traces.clear();
    }
    QCOMPARE(client_->traces, unloaded);
    // add() cleared the logs, so an empty one proves that not even "load" was called on the
    // skipped copies.
    for (const char* skipped : {"x.y.so", ".h.so", ".hidden/d.so"})
        QVERIFY2(folder_->probe(QString::fromLatin1(skipped)).log().isEmpty(), skipped);
}

void tst_plugin_host::missing_folder_gives_no_roots()
{
    // The constructor of plugin_folder removes the folder and only an add makes it again, so it is
    // missing here.
    QVERIFY(!QFileInfo::exists(plugin_folder::path()));
    owned<qv::engine> engine = make_engine(*client_);
    QVERIFY(engine);
    owned<qv::enumerator<qv::item>> roots(engine->roots());
    // Having no plug-ins is not a failure: roots() gives an enumerator that is empty, not null.
    QVERIFY(roots);
    QVERIFY(!roots->next());
    QVERIFY(client_->traces.isEmpty());
}

void tst_plugin_host::load_failures_are_traced_and_skipped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<fixture_variant>("variant");
    QTest::addColumn<QString>("description"); // "garbage": not a library at all
    QTest::addColumn<QString>("what");

    // The variant plays no part in this row, since the garbage file is written without it.
    QTest::newRow("not a library") << "junk.so" << fixture_variant::full << "garbage"
                                   << "cannot load library";
    // A missing "load" export and a "load" that returns false give the same text.
    QTest::newRow("no load export") << "noload.so" << fixture_variant::no_load << ""
                                    << "'load' failed";
    QTest::newRow("load returns false") << "refuses.so" << fixture_variant::full << "load false"
                                        << "'load' failed";
    // A value that is no std::exception has no what(), so a fixed text takes its place.
    QTest::newRow("load throws no std::exception")
        << "thrower.so" << fixture_variant::full << "load throws"
        << "'load' threw an unknown exception";
}

void tst_plugin_host::load_failures_are_traced_and_skipped()
{
    QFETCH(QString, name);
    QFETCH(fixture_variant, variant);
    QFETCH(QString, description);
    QFETCH(QString, what);

    // This name sorts before every failing one, which fixes the order of the two traces checked
    // below.
    folder_->add(QStringLiteral("good.so"));
    if (description == QLatin1String("garbage"))
        folder_->add_garbage(name);
    else
        folder_->add(name, description, variant);

    {
        owned<qv::engine> engine = make_engine(*client_);
        QCOMPARE(client_->traces.size(), 2);
        QCOMPARE(client_->traces[0], loaded_trace(QStringLiteral("good.so")));
        // One call for the whole exception trace, with its line end.
        QVERIFY2(exception_line("qv/engine/plugins.cpp", what)
                     .match(client_->traces[1].chopped(1)).hasMatch(),
                 qPrintable(client_->traces[1]));
        QVERIFY(client_->traces[1].endsWith(QLatin1Char('\n')));
        QCOMPARE(drain_names(engine->roots()), QStringList{"good.so"});
        client_->traces.clear();
    }
    // Only the plug-in that loaded is traced as unloaded.
    QCOMPARE(client_->traces, QStringList{unloaded_trace(QStringLiteral("good.so"))});
    // The garbage file has no exports to probe. For the others, a plug-in whose "load" did not
    // succeed must not get an "unload" call.
    if (description != QLatin1String("garbage"))
        QVERIFY(!folder_->probe(name).log().contains(QStringLiteral("unload")));
}

void tst_plugin_host::engines_share_one_loading()
{
    const QString name = QStringLiteral("shared.so");
    folder_->add(name);
    // Two clients show which engine a trace went through. They are declared before the engines and
    // so destroyed after them: the engine made last still traces its unloading into first.
    recording_client first, second;

    owned<qv::engine> one = make_engine(first);
    owned<qv::engine> two = make_engine(second);
    // Only the engine that raises the use count from zero loads and traces; the second one joins
    // in silently.
    QCOMPARE(first.traces, QStringList{loaded_trace(name)});
    QVERIFY(second.traces.isEmpty());

    // Takes the use count from two to one, so nothing is unloaded or traced yet, even though this
    // engine did the loading.
    one.reset();
    QCOMPARE(first.traces.size(), 1);
    QVERIFY(second.traces.isEmpty());
    QCOMPARE(folder_->probe(name).log(), (QStringList{"load", "id"}));

    // The last handle unloads, through its own client.
    two.reset();
    QCOMPARE(second.traces, QStringList{unloaded_trace(name)});
    QCOMPARE(folder_->probe(name).log(), (QStringList{"load", "id", "unload"}));

    // A later engine discovers again and calls "load" again.
    owned<qv::engine> three = make_engine(first);
    QCOMPARE(first.traces.size(), 2);
    QCOMPARE(folder_->probe(name).log(), (QStringList{"load", "id", "unload", "load", "id"}));
}

namespace {

// A client whose trace throws something that is no std::exception, once, at a text that begins
// with trigger; it records the rest.
class throwing_client final : public qv::callbacks {
public:
    explicit throwing_client(const QString& trigger) : trigger_(trigger) {}

    long reserved0() override { return 0; }
    void reserved1() override {}
    void trace(const char* text) override
    {
        const QString line = QString::fromUtf8(text);
        // The flag is set before the throw, so the traces written while the failure is handled get
        // through and can be checked.
        if (!thrown_ && line.startsWith(trigger_)) {
            thrown_ = true;
            throw 42;
        }
        traces << line;
    }
    bool ask_password(const char*, const char*, char*, std::size_t) override { return false; }
    qv::enumerator<qv::rwb>* browse(const char*) override { return nullptr; }
    void* reserved5(void* arg) override { return arg; }
    bool ask_ok_cancel(const char*) override { return false; }

    QStringList traces;

private:
    QString trigger_;
    bool thrown_ = false;
};

} // namespace

// Discovery that fails half-way gives no engine, lets go of what it had loaded and leaves the use
// count as it found it, so that the next engine discovers afresh.
void tst_plugin_host::failed_discovery_leaves_no_use()
{
    folder_->add(QStringLiteral("a.so"));
    folder_->add(QStringLiteral("b.so"));
    throwing_client failing(QStringLiteral("loaded plugin"));

    // Held in an owned, so that an engine returned by mistake is released and does not disturb the
    // later checks.
    QVERIFY(!owned<qv::engine>(create_engine(&failing)));
    QCOMPARE(process_plugins().users, 0);
    QVERIFY(process_plugins().loaded.empty());
    // The text that made the client throw was not recorded. What remains is the unloading of a.so,
    // followed by the exception trace: the loaded plug-ins are let go before the failure is
    // reported.
    QCOMPARE(failing.traces.size(), 2);
    QCOMPARE(failing.traces[0], unloaded_trace(QStringLiteral("a.so")));
    QVERIFY2(exception_line("qv/engine/engine_impl.cpp", "unknown exception")
                 .match(failing.traces[1].chopped(1)).hasMatch(),
             qPrintable(failing.traces[1]));
    // The throw came at the trace for a.so, after its "load" and "id" calls, so the clean-up owes
    // it exactly one "unload".
    QCOMPARE(folder_->probe(QStringLiteral("a.so")).log(), (QStringList{"load", "id", "unload"}));

    owned<qv::engine> engine = make_engine(*client_);
    QCOMPARE(client_->traces,
             (QStringList{loaded_trace(QStringLiteral("a.so")), loaded_trace(QStringLiteral("b.so"))}));
    QCOMPARE(drain_names(engine->roots()), (QStringList{"a.so", "b.so"}));
}

void tst_plugin_host::root_enumerator_keeps_plugins_loaded()
{
    const QString name = QStringLiteral("kept.so");
    folder_->add(name);
    owned<qv::engine> engine = make_engine(*client_);
    owned<qv::enumerator<qv::item>> roots(engine->roots());
    client_->traces.clear();

    // The engine gives up its use, but the enumerator holds one of its own, so nothing is unloaded
    // yet.
    engine.reset();
    QVERIFY(client_->traces.isEmpty());
    {
        // The inner scope releases the item while its library is still loaded; below, the
        // enumerator goes and the plug-in with it.
        owned<qv::item> root(roots->next());
        QVERIFY(root);
        QCOMPARE(root->name(), "kept.so");
    }
    QVERIFY(!folder_->probe(name).log().contains(QStringLiteral("unload")));

    // The last use ends here, and the trace still reaches the client although the engine is long
    // gone.
    roots.reset();
    QCOMPARE(client_->traces, QStringList{unloaded_trace(name)});
}

void tst_plugin_host::root_enumeration_skips_and_survives_failures()
{
    // The names fix the order a, b, c, d. The first has no "root" export and the second returns
    // null; both are passed over without a trace.
    folder_->add(QStringLiteral("a_noroot.so"), QString(), fixture_variant::no_root);
    folder_->add(QStringLiteral("b_null.so"), QStringLiteral("# no root item\n"));
    folder_->add(QStringLiteral("c_throws.so"),
                 QStringLiteral("on root throw \"root failed\"\nitem c\n"));
    folder_->add(QStringLiteral("d.so"), QStringLiteral("item d\n"));
    owned<qv::engine> engine = make_engine(*client_);
    owned<qv::enumerator<qv::item>> roots(engine->roots());
    client_->traces.clear();

    // The throwing plug-in ends the first call; the enumerator has moved past it.
    QVERIFY(!roots->next());
    QCOMPARE(client_->traces.size(), 1);
    QVERIFY2(exception_line("qv/engine/enum_plugins.cpp", "root failed")
                 .match(client_->traces[0].chopped(1)).hasMatch(),
             qPrintable(client_->traces[0]));
    {
        owned<qv::item> d(roots->next());
        QVERIFY(d);
        QCOMPARE(d->name(), "d");
    }
    QVERIFY(!roots->next());

    // A finished enumerator stays finished without asking the plug-ins again.
    const auto root_calls = [&] {
        QStringList calls;
        // a_noroot.so is left out, as it has no "root" to be called. count() counts the log
        // entries that equal "root" exactly.
        for (const char* name : {"b_null.so", "c_throws.so", "d.so"})
            calls << QString::number(folder_->probe(QString::fromLatin1(name)).log().count("root"));
        return calls;
    };
    QCOMPARE(root_calls(), (QStringList{"1", "1", "1"}));
    QVERIFY(!roots->next());
    QVERIFY(!roots->next());
    QCOMPARE(root_calls(), (QStringList{"1", "1", "1"}));
}

// p1 (id "one") and p2 (id "two") trace every time they are asked and open items whose data
// begins with "ZIP" when the row says so; src, without "open" but with the id "two", holds the
// item, whose open_with is the row's hint.
void tst_plugin_host::open_asks_hinted_plugins_first_data()
{
    QTest::addColumn<QString>("hint"); // empty: the item names none
    QTest::addColumn<bool>("p1_opens");
    QTest::addColumn<bool>("p2_opens");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("asked");

    // The plug-in whose id matches the hint is asked first and opens, so p1 is not asked at all.
    QTest::newRow("hinted plug-in opens") << "two" << true << true << "p2" << QStringList{"p2"};
    // p2 declines in the hinted round; the full round then starts at the head of the list, where
    // p1 opens and ends it.
    QTest::newRow("hinted declines, then all in order")
        << "two" << true << false << "p1" << QStringList{"p2", "p1"};
    // The full round does not leave out the plug-in already asked: p2 by hint, then p1 and p2 in
    // order.
    QTest::newRow("nobody opens") << "two" << false << false << ""
                                  << QStringList{"p2", "p1", "p2"};
    // p1 declines by hint and again as first of the full round, before p2 opens.
    QTest::newRow("hinted first in list is asked twice")
        << "one" << false << true << "p2" << QStringList{"p1", "p1", "p2"};
    QTest::newRow("no hint") << "" << true << true << "p1" << QStringList{"p1"};
    // No plug-in has the id "zip", so the hinted round asks nobody and the full round runs as if
    // there were no hint.
    QTest::newRow("unknown hint") << "zip" << false << true << "p2" << QStringList{"p1", "p2"};
}

void tst_plugin_host::open_asks_hinted_plugins_first()
{
    QFETCH(QString, hint);
    QFETCH(bool, p1_opens);
    QFETCH(bool, p2_opens);
    QFETCH(QString, opener);
    QFETCH(QStringList, asked);

    // Builds a description that traces "asked" on each open call and gets an "open" rule only when
    // the plug-in is to accept. It has no root item, so the first root that the engine yields is
    // src's archive.
    const auto opener_desc = [](const char* name, const char* id, bool opens) {
        QString desc = QStringLiteral("id %1\non open trace \"asked\\n\"\n").arg(id);
        if (opens)
            desc += QStringLiteral("open ZIP\n  item \"opened by %1\"\n").arg(name);
        return desc;
    };
    folder_->add(QStringLiteral("p1.so"), opener_desc("p1", "one", p1_opens));
    folder_->add(QStringLiteral("p2.so"), opener_desc("p2", "two", p2_opens));
    QString src = QStringLiteral("id two\nitem archive\n  block data ZIPdata\n");
    if (!hint.isEmpty())
        src += QStringLiteral("  open_with ") + hint + QLatin1Char('\n');
    // This copy shares the id "two" with p2 but has no "open" export, so the hint must not stop at
    // it, and it never shows up in the order.
    folder_->add(QStringLiteral("src_noopen.so"), src, fixture_variant::no_open);

    owned<qv::engine> engine = make_engine(*client_);
    owned<qv::enumerator<qv::item>> roots(engine->roots());
    owned<qv::item> archive(roots->next());
    QVERIFY(archive);
    // Drops the loading traces, so that only the "asked" lines of the open call are left.
    client_->traces.clear();

    owned<qv::enumerator<qv::item>> contents(engine->open(archive.get()));
    // Each line is "<library path>> asked": the order in which the plug-ins were asked.
    const QLatin1String suffix("> asked");
    QStringList who;
    for (const QString& line : client_->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QVERIFY2(line.endsWith(suffix), qPrintable(line));
        // Cutting the suffix leaves the library's path, and baseName() turns "plugins/p2.so" into
        // "p2".
        who << QFileInfo(line.chopped(suffix.size())).baseName();
    }
    QCOMPARE(who, asked);
    // drain_names() takes ownership, so the pointer is released to it; keeping it in contents as
    // well would destroy the enumerator twice.
    if (opener.isEmpty())
        QVERIFY(!contents);
    else
        QCOMPARE(drain_names(contents.release()), QStringList{"opened by " + opener});
}

// Plug-ins oa and ob are asked in that order to open src's item (flags 5, one block "abc") with
// the row's steps; "use_info" logs the info's address, flags and blocks, which must be the same
// object, still valid, in every call. Freeing too early is what the sanitizer run catches;
// freeing never is what its leak check catches.
void tst_plugin_host::open_info_ownership_data()
{
    QTest::addColumn<QStringList>("a_steps"); // empty: no rule, the plug-in declines
    QTest::addColumn<QStringList>("b_steps");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("uses");

    // The info stays usable after destroy_info for as long as the open call runs, so it is logged
    // twice, once before and once after.
    QTest::newRow("destroyed during a successful open")
        << QStringList{"use_info", "destroy_info", "use_info"} << QStringList{} << true << 2;
    // The plug-in holds on to the info after open returns; releasing the contents lets it go.
    QTest::newRow("kept and destroyed with the contents")
        << QStringList{"keep_info", "use_info"} << QStringList{} << true << 1;
    // Destroying the info and then declining must not take it away from the next plug-in: oa logs
    // it once and ob once, which makes two.
    QTest::newRow("destroyed by a decliner, kept by the next")
        << QStringList{"use_info", "destroy_info", "null"}
        << QStringList{"use_info", "keep_info"} << true << 2;
    QTest::newRow("declined, the next one destroys it at its end")
        << QStringList{"use_info", "null"} << QStringList{"use_info"} << true << 2;
    // Here oa only destroys the info, and both uses come from ob, on either side of its own
    // destroy_info.
    QTest::newRow("every plug-in declines")
        << QStringList{"destroy_info", "null"}
        << QStringList{"use_info", "destroy_info", "use_info", "null"} << false << 2;
}

void tst_plugin_host::open_info_ownership()
{
    QFETCH(QStringList, a_steps);
    QFETCH(QStringList, b_steps);
    QFETCH(bool, opened);
    QFETCH(int, uses);

    // Joins the steps as indented lines under one rule: {"use_info", "null"} becomes "open *", "
    // use_info", "  null".
    const auto rule = [](const QStringList& steps) {
        // Either way a description: without one the fixture would have a root item of its own.
        return steps.isEmpty() ? QStringLiteral("# declines everything\n")
                               : QStringLiteral("open *\n  ") + steps.join(QStringLiteral("\n  "));
    };
    folder_->add(QStringLiteral("oa.so"), rule(a_steps));
    folder_->add(QStringLiteral("ob.so"), rule(b_steps));
    folder_->add(QStringLiteral("src_noopen.so"),
                 QStringLiteral("item file\n  flags 5\n  block data abc\n"),
                 fixture_variant::no_open);

    owned<qv::engine> engine = make_engine(*client_);
    owned<qv::enumerator<qv::item>> roots(engine->roots());
    owned<qv::item> file(roots->next());
    owned<qv::enumerator<qv::item>> contents(engine->open(file.get()));
    QCOMPARE(bool(contents), opened);
    // Released before the logs are read, so that an info kept by the contents is let go while the
    // engine still lives.
    contents.reset();

    QStringList info_lines;
    for (const char* name : {"oa.so", "ob.so"}) {
        for (const QString& line : folder_->probe(QString::fromLatin1(name)).log()) {
            if (line.startsWith(QLatin1String("info ")))
                info_lines << line;
        }
    }
    // Also guards the access to the first entry below, since a failing QCOMPARE leaves the
    // function.
    QCOMPARE(info_lines.size(), uses);
    QVERIFY2(info_lines[0].endsWith(QLatin1String(" flags=5 blocks=data=abc")),
             qPrintable(info_lines[0]));
    for (const QString& line : info_lines)
        QCOMPARE(line, info_lines[0]);
}

// The opener opens r/a and asks for the blocks of a sibling by key.
void tst_plugin_host::find_rwbs_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("find_throws");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("trace"); // the exception trace's text, empty for no trace

    // The blocks are logged in the order in which the item lists them, as name=content.
    QTest::newRow("item with blocks") << "b" << false << "find_rwbs b b1=hello,b2=world" << "";
    // An item without blocks gives null, not an empty enumerator, so the opener cannot tell it
    // from a key that does not exist.
    QTest::newRow("item without blocks") << "c" << false << "find_rwbs c null" << "";
    QTest::newRow("no such item") << "zzz" << false << "find_rwbs zzz null" << "";
    // The exception stops at the engine, which traces it; the opener just sees null, as if nothing
    // had been found.
    QTest::newRow("find throws") << "b" << true << "find_rwbs b null" << "find failed";
}

void tst_plugin_host::find_rwbs()
{
    QFETCH(QString, key);
    QFETCH(bool, find_throws);
    QFETCH(QString, logged);
    QFETCH(QString, trace);

    // Indentation gives the nesting: a, b and c are children of r. Only the data of a begins with
    // "ZIP", which is what the opener's rule asks for.
    QString src = QStringLiteral(R"(
item r
  folder
  item a
    block data ZIPa
  item b
    block b1 hello
    block b2 world
  item c
)");
    // "ZIPa\n" occurs once, so the throwing rule lands at the depth of the block line and belongs
    // to item a, the one being opened.
    if (find_throws)
        src.replace(QStringLiteral("ZIPa\n"),
                    QStringLiteral("ZIPa\n    on find throw \"find failed\"\n"));
    folder_->add(QStringLiteral("src_noopen.so"), src, fixture_variant::no_open);
    folder_->add(QStringLiteral("opener.so"), QStringLiteral("open ZIP\n  find_rwbs ") + key);

    owned<qv::engine> engine = make_engine(*client_);
    owned<qv::enumerator<qv::item>> roots(engine->roots());
    owned<qv::item> r(roots->next());
    owned<qv::item> a = child_named(*r, QStringLiteral("a"));
    QVERIFY(a);
    client_->traces.clear();

    // drain_names() gives an empty list for a null enumerator too, so this only says that no items
    // came out; the log shows that the opener ran.
    QCOMPARE(drain_names(engine->open(a.get())), QStringList{});
    // contains() on a list compares whole entries, so the logged line must match completely.
    QVERIFY(folder_->probe(QStringLiteral("opener.so")).log().contains(logged));
    if (trace.isEmpty()) {
        QCOMPARE(client_->traces, QStringList{});
    } else {
        QCOMPARE(client_->traces.size(), 1);
        QVERIFY2(exception_line("qv/engine/open_info_impl.cpp", trace)
                     .match(client_->traces[0].chopped(1)).hasMatch(),
                 qPrintable(client_->traces[0]));
    }
}

// Runs with a QCoreApplication but no GUI; plugin_folder needs one, because it takes its path from
// applicationDirPath().
QTEST_GUILESS_MAIN(tst_plugin_host)
#include "tst_plugin_host.moc"
