// The engine's wrappers of plug-in objects: forwarding, the answers for an older plug-in's items
// to the slots they lack, the fallbacks of children(), find, the callbacks bridge with its trace
// prefix, readable blocks listed as items, and plug-in operations that throw.
#include "../common/engine_test.h"
#include "../common/plugin_folder.h"
#include "../common/recording_client.h"
#include "diagnostics/log_sink.h"
#include "diagnostics/trace_capture.h"
#include "qv/engine/engine_impl.h"
#include "qv/engine/plugin_callbacks.h"
#include "qv/engine/plugin_list.h"

#include <QtTest>

#include <optional>

// Runs the engine against fixture plug-ins described in short texts and compares what comes back
// through three channels: the wrapper objects, the traces recorded by the client and the plug-in's
// own log. A typical test fills folder_, creates the engine, often through first_root(), and
// reaches the item in question with child_named(). Where traces matter, those gathered on the way
// are cleared just before the call whose output counts. init() gives each test or data row a new
// folder and client, and cleanup() fails it if plug-in objects are left unreleased, so each test
// is a leak check as well.
class tst_plugin_items : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a data-driven
    // one around each row, so rows share no plug-ins, traces or engine.
    void init();
    void cleanup();

    void item_slots_are_forwarded();
    // Qt Test does not run a slot ending in _data as a test: it calls it to fill the table for the
    // slot of the same name without the suffix.
    void older_items_time_from_their_text_data();
    void older_items_time_from_their_text();
    void older_items_state_from_their_icon_data();
    void older_items_state_from_their_icon();
    void children_fallbacks_data();
    void children_fallbacks();
    void readable_blocks_listed_as_items();
    void block_list_outlives_its_item();
    void opened_items_carry_the_opener_prefix();
    void find_wraps_and_passes_null();
    void each_plugin_traces_with_its_prefix();
    void line_split_over_calls_gets_prefix_once();
    void captures_keep_the_plugins_own_text();
    void callbacks_reach_the_client_data();
    void callbacks_reach_the_client();
    void callbacks_without_client();
    void throwing_operations_data();
    void throwing_operations();

private:
    // Makes the test's engine and returns the first root item, or null.
    owned<qv::item> first_root();
    // Only adds the plug-ins; the engine is made afterwards, by first_root().
    void add_tree();

    // Both are optional so that init() can build new ones for each test; between tests folder_ is
    // empty.
    std::optional<plugin_folder> folder_;
    std::optional<recording_client> client_;
    owned<qv::engine> engine_; // destroyed after the test's own objects, in cleanup()
};

void tst_plugin_items::init()
{
    // The client of the previous test is replaced here, not in cleanup(). That is sound only
    // because cleanup() has already destroyed the engine that was given its address.
    folder_.emplace();
    client_.emplace();
}

void tst_plugin_items::cleanup()
{
    // The order matters: the engine goes first so that whatever it still holds is released before
    // the leaks are counted, and the folder is asked before it is destroyed.
    engine_.reset();
    const QString left = folder_->unreleased();
    const int users = process_plugins().users;
    // The folder is reset before the checks because a failing QVERIFY2 returns at once, which
    // would leave the folder standing.
    folder_.reset();
    QVERIFY2(left.isEmpty(), qPrintable(left));
    QCOMPARE(users, 0);
}

// Expects the caller to have filled folder_ already. The engine stays in engine_, so the returned
// item can be used after the call, while the enumerator it came from is destroyed on return.
owned<qv::item> tst_plugin_items::first_root()
{
    engine_.reset(create_engine(&*client_));
    // The QtTest macros return without a value and so cannot be used here; a failure becomes null,
    // which the callers check.
    if (!engine_)
        return nullptr;
    owned<qv::enumerator<qv::item>> roots(engine_->roots());
    return owned<qv::item>(roots ? roots->next() : nullptr);
}

// tree.so holds one child of each kind that children() treats differently; opener.so opens
// items whose data begins with "ZIP".
void tst_plugin_items::add_tree()
{
    // sub answers children() itself. inner.zip is no folder, but its data begins with ZIP, so
    // opener.so takes it. two_blocks has data that opener.so declines, which leaves its blocks to
    // be listed. empty has neither children nor blocks.
    folder_->add(QStringLiteral("tree.so"), QStringLiteral(R"(
item r
  folder
  item sub
    folder
    item leaf
  item inner.zip
    block data ZIPinner
  item two_blocks
    block a 0123456789
    block b x none
  item empty
)"));
    // The opened contents are a folder with a child of its own, so that a test can call children()
    // on an item that came from this plug-in.
    folder_->add(QStringLiteral("opener.so"), QStringLiteral(R"(
open ZIP
  item "in opener"
    folder
    item deep
)"));
}

void tst_plugin_items::item_slots_are_forwarded()
{
    const QString name = QStringLiteral("slots.so");
    // r describes no optional values and shows the empty answers, file sets a value for nearly
    // every slot, and bare has an icon given as an image instead of a name. The text of modified
    // is no time on purpose: modified() has to hand it on unparsed.
    folder_->add(name, QStringLiteral(R"(
item r
  folder
  item file
    size 10
    modified "not a time"
    flags 5
    pattern "?RE?fi.*"
    open_with zip
    icon_name file.png
    extent 1 2 100 200
    extent 3 4 300 400
    block data 0123456789
  item bare
    icon_data GIF89a
)"));
    owned<qv::item> r = first_root();
    QVERIFY(r);
    QVERIFY(r->is_folder());
    // A folder without a size line reports the no_size marker, not 0.
    QCOMPARE(r->size(), qv::no_size);
    QVERIFY(!r->modified() && !r->path_pattern() && !r->open_with());
    QCOMPARE(r->flags(), 0u);
    QVERIFY(!owned<qv::icon>(r->icon()));
    QVERIFY(!owned<qv::extents>(r->extents()));
    QVERIFY(!owned<qv::enumerator<qv::rwb>>(r->rwbs()));

    owned<qv::item> file = child_named(*r, QStringLiteral("file"));
    QVERIFY(file);
    QVERIFY(!file->is_folder());
    QCOMPARE(file->size(), 10ull);
    QCOMPARE(file->modified(), "not a time");
    QCOMPARE(file->flags(), 5u);
    QCOMPARE(file->path_pattern(), "?RE?fi.*");
    QCOMPARE(file->open_with(), "zip");
    owned<qv::icon> icon(file->icon());
    QVERIFY(icon);
    QCOMPARE(icon->name(), "file.png");

    owned<qv::extents> extents(file->extents());
    QVERIFY(extents);
    QCOMPARE(extents->count(), 2ull);
    // Index 1 is the second extent, as counting starts at 0. Its four values differ from each
    // other and from those of the first, so a wrong index or two swapped output arguments would
    // show.
    unsigned int key = 0, aux = 0;
    unsigned long long first = 0, second = 0;
    extents->get(1, &key, &aux, &first, &second);
    QCOMPARE((QList<unsigned long long>{key, aux, first, second}),
             (QList<unsigned long long>{3, 4, 300, 400}));

    owned<qv::enumerator<qv::rwb>> blocks(file->rwbs());
    QVERIFY(blocks);
    owned<qv::rwb> block(blocks->next());
    QVERIFY(block);
    QCOMPARE(block->name(), "data");
    QCOMPARE(block->size(), 10ull);
    // Room for exactly the block's 10 bytes, with no terminator; hence the explicit length when
    // the QByteArray is built.
    char content[10];
    QVERIFY(block->read(0, content, sizeof content));
    QCOMPARE(QByteArray(content, sizeof content), QByteArray("0123456789"));
    // The second next() returns null: that is how an enumerator reports its end.
    QVERIFY(!owned<qv::rwb>(blocks->next()));

    file->refresh();
    // refresh() returns nothing, so the plug-in's log is the only evidence that the call arrived.
    QVERIFY(folder_->probe(name).log().contains(QStringLiteral("refresh file")));

    owned<qv::item> bare = child_named(*r, QStringLiteral("bare"));
    owned<qv::icon> data_icon(bare->icon());
    QVERIFY(data_icon);
    // An icon has either a name or image data; the null name tells a reader to use data() and
    // size().
    QVERIFY(!data_icon->name());
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(data_icon->data()), int(data_icon->size())),
             QByteArray("GIF89a"));
}

// The fixture plug-in exports no contract version: its items are those of the first release,
// and the wrapper reads their modification time from the text of modified().
void tst_plugin_items::older_items_time_from_their_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qlonglong>("seconds");
    QTest::addColumn<uint>("nanoseconds");

    // Seconds count from 1970 in UTC. For 2010-05-17, 14746 days of 86400 s give 1274054400, and
    // 10:20:30 adds 37230, which makes 1274091630.
    const auto valid = [](const char* name, const char* text, qlonglong seconds, uint nanos) {
        QTest::newRow(name) << QString(text) << true << seconds << nanos;
    };
    valid("UTC", "2010-05-17T10:20:30Z", 1274091630, 0);
    // An offset east is subtracted: 10:20:30+02:00 is 08:20:30 UTC, so 1274091630 - 7200 =
    // 1274084430.
    valid("nanoseconds and an offset east", "2010-05-17T10:20:30.123456789+02:00", 1274084430,
          123456789);
    // An offset west is added, minutes included: 5 h 30 min are 19800 s, so 1274091630 + 19800 =
    // 1274111430. The single digit 5 is scaled to 500000000 ns, not read as 5 ns.
    valid("offset west", "2010-05-17T10:20:30.5-05:30", 1274111430, 500000000);
    valid("hundredths", "2010-05-17T10:20:30.25Z", 1274091630, 250000000);
    // The tenth digit is dropped, not rounded: rounding would give 123456790.
    valid("digits past nanoseconds cut off", "2010-05-17T10:20:30.1234567899Z", 1274091630,
          123456789);
    // 00:30 at +01:00 is 23:30 UTC on December 31, 2009: 1262304000 + 1800 - 3600 = 1262302200.
    // The result may thus fall in another day, month and year than the text names.
    valid("offset into the day before", "2010-01-01T00:30:00+01:00", 1262302200, 0);
    valid("unknown local offset", "2010-05-17T10:20:30-00:00", 1274091630, 0);
    // Nanoseconds always count forward from the second, also before 1970: a quarter second before
    // the epoch is -1 s plus 750000000 ns, not 0 s minus 250000000 ns.
    valid("before 1970", "1969-12-31T23:59:59.75Z", -1, 750000000);
    valid("leap day", "2012-02-29T00:00:00Z", 1330473600, 0);
    // 2000 is divisible by 400 and so keeps its leap day; 1900, among the malformed rows, is
    // divisible by 100 only and has none.
    valid("leap day of a fourth century", "2000-02-29T00:00:00Z", 951782400, 0);
    valid("year 0", "0000-01-01T00:00:00Z", -62167219200, 0);
    valid("year 9999", "9999-12-31T23:59:59Z", 253402300799, 0);

    // The zeros only fill the columns: for an invalid text the test compares neither of them.
    const auto malformed = [](const char* name, const char* text) {
        QTest::newRow(name) << QString(text) << false << 0ll << 0u;
    };
    malformed("empty", "");
    malformed("blank for T", "2010-05-17 10:20:30Z");
    malformed("lower case", "2010-05-17t10:20:30z");
    malformed("no zone", "2010-05-17T10:20:30");
    malformed("no fraction digits", "2010-05-17T10:20:30.Z");
    malformed("one-digit month", "2010-5-17T10:20:30Z");
    // The field has the right width, and a general number parser would accept "+3" as 3; only
    // digits may count.
    malformed("signed field", "2010-05-17T10:20:+3Z");
    malformed("one-digit offset hour", "2010-05-17T10:20:30+2:00");
    malformed("offset without minutes", "2010-05-17T10:20:30+02");
    malformed("offset of a day", "2010-05-17T10:20:30+24:00");
    malformed("text after the zone", "2010-05-17T10:20:30Zx");
    malformed("month 13", "2010-13-01T00:00:00Z");
    malformed("February 29 of a common year", "2011-02-29T00:00:00Z");
    malformed("February 29 of 1900", "1900-02-29T00:00:00Z");
    malformed("April 31", "2010-04-31T00:00:00Z");
    malformed("day 0", "2010-05-00T00:00:00Z");
    malformed("hour 24", "2010-05-17T24:00:00Z");
    // Second 60 is refused even at the end of a year, where real leap seconds have been inserted.
    malformed("leap second", "2010-12-31T23:59:60Z");
}

void tst_plugin_items::older_items_time_from_their_text()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qlonglong, seconds);
    QFETCH(uint, nanoseconds);

    // The text is quoted because one row contains a blank and another is empty.
    folder_->add(QStringLiteral("old.so"), "item r\n  modified \"" + text + "\"\n");
    owned<qv::item> r = first_root();
    QVERIFY(r);
    QCOMPARE(QString::fromUtf8(r->modified()), text);
    // Starts from a value that no row expects, so that a failed call that wrote to the output is
    // noticed.
    qv::instant at{7, 7};
    // Whether the text parses decides only the result of time(); modified() above returns the text
    // as it is in either case.
    QCOMPARE(r->time(qv::time_modified, &at), valid);
    if (valid) {
        QCOMPARE(at.seconds, seconds);
        QCOMPARE(at.nanoseconds, nanoseconds);
    } else {
        QCOMPARE(at.seconds, 7ll); // untouched
    }
    // The text holds the one time; the other kinds and slots are not known.
    for (qv::time_kind kind : {qv::time_accessed, qv::time_changed, qv::time_created})
        QVERIFY(!r->time(kind, &at));
}

void tst_plugin_items::older_items_state_from_their_icon_data()
{
    QTest::addColumn<QString>("icon"); // the item's description of its icon
    QTest::addColumn<uint>("state");

    QTest::newRow("deleted") << "icon_name file_deleted.xpm" << uint(qv::state_deleted);
    QTest::newRow("encrypted") << "icon_name file_encrypted.xpm" << uint(qv::state_encrypted);
    // Four different names, for files and folders alike, lead to the same state.
    for (const char* link : {"file_link.xpm", "folder_link.xpm", "folder_link_locked.xpm",
                             "link_broken.xpm"})
        QTest::addRow("link %s", link) << QString("icon_name ") + link << uint(qv::state_link);
    QTest::newRow("plain file") << "icon_name file.xpm" << 0u;
    // The whole name has to match: a test for the beginning alone would report this item as
    // deleted.
    QTest::newRow("a name that only begins alike") << "icon_name file_deleted.xpm.png" << 0u;
    // Without a name there is nothing to derive a state from, so the answer is 0, as for an item
    // with no icon at all.
    QTest::newRow("image given as data") << "icon_data GIF89a" << 0u;
    QTest::newRow("no icon") << "" << 0u;
}

void tst_plugin_items::older_items_state_from_their_icon()
{
    QFETCH(QString, icon);
    QFETCH(uint, state);

    folder_->add(QStringLiteral("marks.so"),
                 "item r\n  modified 2010-05-17T10:20:30Z\n  " + icon + "\n");
    owned<qv::item> r = first_root();
    QVERIFY(r);
    QCOMPARE(r->state(), state);
    unsigned int mode = 0;
    unsigned long long user = 0, group = 0, number = 0;
    unsigned int sequence = 0;
    // Neither the icon nor the modification text can supply these, so each call reports failure
    // instead of a made-up value.
    QVERIFY(!r->mode(&mode) && !r->owner(&user, &group) && !r->identifier(&number, &sequence));
    QVERIFY(!r->link_target());
    // cleanup() checks that the icon asked for the state was released again.
}

void tst_plugin_items::children_fallbacks_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("trace"); // the wrapper's own trace, after tree.so's prefix
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("fails"); // children() returns null after an exception trace

    QTest::newRow("folder") << "sub" << "plugin_item::children: item returns children"
                            << QStringList{"leaf"} << false;
    // The child comes from opener.so, yet the trace has the prefix of tree.so, because the wrapper
    // that writes it belongs to the item being opened.
    QTest::newRow("openable file") << "inner.zip"
                                   << "plugin_item::children: enter operation succeeded"
                                   << QStringList{"in opener"} << false;
    QTest::newRow("readable blocks") << "two_blocks"
                                     << "plugin_item::children: returning item's rwbs"
                                     << QStringList{"a", "b"} << false;
    // The trace is the same as for two_blocks, since it is written before the block list turns out
    // to be null. The exception that follows is caught in the wrapper, and the caller sees only a
    // null result.
    QTest::newRow("nothing") << "empty" << "plugin_item::children: returning item's rwbs"
                             << QStringList{} << true;
}

void tst_plugin_items::children_fallbacks()
{
    QFETCH(QString, child);
    QFETCH(QString, trace);
    QFETCH(QStringList, names);
    QFETCH(bool, fails);

    add_tree();
    owned<qv::item> r = first_root();
    QVERIFY(r);
    owned<qv::item> target = child_named(*r, child);
    QVERIFY(target);
    // Drops what creating the engine and looking up the child traced, so that the first line below
    // belongs to the call under test.
    client_->traces.clear();
    {
        // As a tree row does while it reads its children.
        scoped_sink sink(&*client_);
        owned<qv::enumerator<qv::item>> children(target->children());
        QCOMPARE(!children, fails);
        // release() hands the enumerator to drain_names(), which also takes null and then gives an
        // empty list, as the failing row needs.
        QCOMPARE(drain_names(children.release()), names);
    }
    const QStringList lines = client_->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // value(0) gives an empty string when nothing was traced, so the comparison fails with a
    // message where lines[0] would be out of range.
    QCOMPARE(lines.value(0), plugin_folder::prefix_of(QStringLiteral("tree.so")) + trace);
    // The failing row has the exception trace as its second line; the others must trace nothing
    // more.
    QCOMPARE(lines.size(), fails ? 2 : 1);
    if (fails) {
        QVERIFY2(exception_line("qv/engine/plugins.cpp", "qv pointer is null")
                     .match(lines[1]).hasMatch(),
                 qPrintable(lines[1]));
    }
}

void tst_plugin_items::readable_blocks_listed_as_items()
{
    add_tree();
    owned<qv::item> r = first_root();
    QVERIFY(r);
    owned<qv::item> target = child_named(*r, QStringLiteral("two_blocks"));
    owned<qv::enumerator<qv::item>> children(target->children());
    QVERIFY(children);
    owned<qv::item> a(children->next());
    owned<qv::item> b(children->next());
    QVERIFY(a && b);
    // Two blocks give exactly two items, then the end.
    QVERIFY(!owned<qv::item>(children->next()));
    // The items keep their blocks alive without the enumerator.
    children.reset();

    QCOMPARE(a->name(), "a");
    QCOMPARE(a->size(), 10ull);
    QCOMPARE(b->name(), "b");
    // b is described with size none, and its item passes this on as no_size.
    QCOMPARE(b->size(), qv::no_size);
    // An item made from a block has a name and a size but nothing further to offer. Null from
    // children() and rwbs() matters most: a walk that descends into such an item ends there.
    for (qv::item* block : {a.get(), b.get()}) {
        QVERIFY(!owned<qv::enumerator<qv::item>>(block->children()));
        QVERIFY(!owned<qv::icon>(block->icon()));
        QVERIFY(!owned<qv::enumerator<qv::rwb>>(block->rwbs()));
        QVERIFY(!owned<qv::extents>(block->extents()));
        QVERIFY(!owned<qv::item>(block->find("a")));
        QVERIFY(!block->open_with() && !block->modified() && !block->path_pattern());
        QVERIFY(!block->is_folder());
        QCOMPARE(block->flags(), 0u);
        qv::instant at{};
        QVERIFY(!block->time(qv::time_modified, &at));
        QCOMPARE(block->state(), 0u);
        // Nothing to compare: the call only has to return.
        block->refresh();
    }
}

// The block list of an item may outlive the item and every other object of its call: it keeps
// the call's callbacks object, through which the plug-in still traces.
void tst_plugin_items::block_list_outlives_its_item()
{
    const QString name = QStringLiteral("late.so");
    // two is no folder, so children() falls back to its block list. The trace is tied to the
    // list's next(), which makes the plug-in call back after the items are gone.
    folder_->add(name, QStringLiteral(R"(
item r
  folder
  item two
    block a 0123
    on blocks_next trace "blocks end\n"
)"));
    // Declared outside the block so that it survives r and two, which are destroyed at the closing
    // brace.
    owned<qv::enumerator<qv::item>> children;
    {
        owned<qv::item> r = first_root();
        QVERIFY(r);
        owned<qv::item> two = child_named(*r, QStringLiteral("two"));
        QVERIFY(two);
        children.reset(two->children());
    }
    QVERIFY(children);
    client_->traces.clear();
    // Draining reaches the end of the list, where the plug-in writes its trace; the prefix in
    // front of it shows that the callbacks object still works.
    QCOMPARE(drain_names(children.release()), QStringList{"a"});
    QCOMPARE(client_->text(), plugin_folder::prefix_of(name) + QStringLiteral("blocks end\n"));
}

void tst_plugin_items::opened_items_carry_the_opener_prefix()
{
    add_tree();
    owned<qv::item> r = first_root();
    QVERIFY(r);
    // inner must outlive what was opened from it.
    owned<qv::item> inner = child_named(*r, QStringLiteral("inner.zip"));
    // Listing inner is what opens it, so this lookup already goes through opener.so.
    owned<qv::item> opened = child_named(*inner, QStringLiteral("in opener"));
    QVERIFY(opened);
    client_->traces.clear();

    QCOMPARE(drain_names(opened->children()), QStringList{"deep"});
    QCOMPARE(client_->text(), plugin_folder::prefix_of(QStringLiteral("opener.so")) +
                                  "plugin_item::children: item returns children\n");
}

void tst_plugin_items::find_wraps_and_passes_null()
{
    const QString name = QStringLiteral("finder.so");
    folder_->add(name, QStringLiteral("item r\n  folder\n  item a\n  item b\n    folder\n"
                                      "    item b1\n"));
    owned<qv::item> r = first_root();
    QVERIFY(r);
    owned<qv::item> a = child_named(*r, QStringLiteral("a"));
    QVERIFY(a);

    // b is a sibling of a, not its child: find() hands the key to the plug-in, which is free to
    // search beyond the item asked.
    owned<qv::item> found(a->find("b"));
    QVERIFY(found);
    QCOMPARE(found->name(), "b");
    // Wrapped like every other item of the call: children() traces with the same prefix.
    client_->traces.clear();
    QCOMPARE(drain_names(found->children()), QStringList{"b1"});
    QCOMPARE(client_->text(), plugin_folder::prefix_of(name) +
                                  "plugin_item::children: item returns children\n");

    // Nothing found: the plug-in's item is neither released nor replaced.
    const fixture_probe finder = folder_->probe(name);
    // found and a stay alive from here to the second reading, so a change in the count could only
    // come from the failed find().
    const long destroyed = finder.destroy_count();
    QVERIFY(!owned<qv::item>(a->find("zzz")));
    QCOMPARE(finder.destroy_count(), destroyed);
    QCOMPARE(a->name(), "a");
    const QStringList log = finder.log();
    QVERIFY(log.contains(QStringLiteral("find a b")) && log.contains(QStringLiteral("find a zzz")));
}

void tst_plugin_items::each_plugin_traces_with_its_prefix()
{
    // The doubled backslash leaves \n as two characters in the description, and the fixture turns
    // it into a line break. Each plug-in thus writes two lines in a single trace call.
    const QString desc = QStringLiteral("on root trace \"hello\\nworld\\n\"\nitem r\n");
    folder_->add(QStringLiteral("p.so"), desc);
    folder_->add(QStringLiteral("q.so"), desc);
    engine_.reset(create_engine(&*client_));
    client_->traces.clear();

    QCOMPARE(drain_names(engine_->roots()), (QStringList{"r", "r"}));
    const QString p = plugin_folder::prefix_of(QStringLiteral("p.so"));
    const QString q = plugin_folder::prefix_of(QStringLiteral("q.so"));
    // A text of several lines is split, and prefix and line arrive as separate calls:
    // "hello\nworld\n" becomes prefix, "hello\n", prefix, "world\n".
    QCOMPARE(client_->traces,
             (QStringList{p, "hello\n", p, "world\n", q, "hello\n", q, "world\n"}));
}

// The root call writes "ab" (and an empty text); the root item's children() finishes the line
// and starts another, which the engine's own trace then finishes: all share one line state.
void tst_plugin_items::line_split_over_calls_gets_prefix_once()
{
    folder_->add(QStringLiteral("split.so"), QStringLiteral(R"(
on root trace ab
on root trace ""
item r
  folder
  on children trace "cd\nef"
)"));
    engine_.reset(create_engine(&*client_));
    client_->traces.clear();
    owned<qv::enumerator<qv::item>> roots(engine_->roots());
    owned<qv::item> r(roots->next());
    QVERIFY(r);
    const QString prefix = plugin_folder::prefix_of(QStringLiteral("split.so"));
    // The prefix is sent once, at the start of the line; the empty text adds neither an entry nor
    // a second prefix.
    QCOMPARE(client_->traces, (QStringList{prefix, "ab"}));

    QCOMPARE(drain_names(r->children()), QStringList{});
    // "cd\n" completes the open line and gets no prefix. "ef" starts a new line and gets one, and
    // the engine's message continues that line without another.
    QCOMPARE(client_->traces, (QStringList{prefix, "ab", "cd\n", prefix, "ef",
                                           "plugin_item::children: item returns children\n"}));
}

// What a reader shows as the plug-in's reason: its text as written, without the prefix of the
// log and without the engine's own lines, which still reach the log.
void tst_plugin_items::captures_keep_the_plugins_own_text()
{
    folder_->add(QStringLiteral("says.so"), QStringLiteral(R"(
item r
  folder
  on children trace "cannot list r: no rights\n"
)"));
    engine_.reset(create_engine(&*client_));
    owned<qv::enumerator<qv::item>> roots(engine_->roots());
    owned<qv::item> r(roots->next());
    QVERIFY(r);
    client_->traces.clear();
    // Installed only now, so that it takes in just the traces of the children() call below.
    const trace_capture read;
    QCOMPARE(drain_names(r->children()), QStringList{});
    QCOMPARE(read.text(), std::string("cannot list r: no rights\n"));
    // The capture copies and does not divert: the client still receives the engine's line, which
    // read.text() lacks.
    QVERIFY(client_->text().endsWith("plugin_item::children: item returns children\n"));
}

void tst_plugin_items::callbacks_reach_the_client_data()
{
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QStringList>("logged"); // what the plug-in got back, in call order
    QTest::addColumn<int>("released");       // destroy() calls on what browse handed out

    // One flag decides all three answers of the user. The reserved calls do not depend on it and
    // log the same in both rows.
    QTest::newRow("user agrees") << true
                                 << QStringList{"ask_password 1 s3cret", "ask_ok_cancel 1",
                                                "browse picked=p", "reserved5 5678",
                                                "reserved0 42", "reserved1"}
                                 << 2;
    QTest::newRow("user cancels") << false
                                  << QStringList{"ask_password 0 ", "ask_ok_cancel 0",
                                                 "browse null", "reserved5 5678", "reserved0 42",
                                                 "reserved1"}
                                  << 0;
}

void tst_plugin_items::callbacks_reach_the_client()
{
    QFETCH(bool, agree);
    QFETCH(QStringList, logged);
    QFETCH(int, released);

    // Has to be set before first_root(), because the plug-in asks its questions during the root
    // call.
    client_->password_given = client_->ok = client_->browse_picks = agree;
    const QString name = QStringLiteral("asks.so");
    folder_->add(name, QStringLiteral(R"(
on root ask_password Unlock "Password:"
on root ask_ok_cancel "Overwrite?"
on root browse "Pick the next part"
on root reserved5 1234
on root reserved0
on root reserved1
item r
)"));
    // The returned item is a temporary and is released at the end of this statement; only the
    // records are examined afterwards.
    QVERIFY(first_root());

    const QStringList log = folder_->probe(name).log();
    // Skips what the plug-in logged up to and including its root call, leaving the entries for the
    // callbacks' results.
    QCOMPARE(log.mid(log.indexOf(QStringLiteral("root")) + 1), logged);
    QCOMPARE(client_->questions,
             (QStringList{"ask_password Unlock|Password:|64", "ask_ok_cancel Overwrite?",
                          "browse Pick the next part", "reserved5 1234"}));
    QCOMPARE(client_->reserved1_calls, 1);
    QCOMPARE(client_->picked_released, released);
}

void tst_plugin_items::callbacks_without_client()
{
    plugin_callbacks callbacks(QStringLiteral("/p.so"), nullptr);
    QCOMPARE(callbacks.reserved0(), 0L);
    // No output can be checked: the test passes if the call returns without using the null client.
    callbacks.trace("nowhere to go\n");
}

// thrower.so's root r holds the item t that the row describes; the test reads t's children (or
// calls find on it) with a sink installed, as a tree row does. Exceptions that the engine does
// not catch must leave the call with the plug-in's text, and nothing may leak either way.
void tst_plugin_items::throwing_operations_data()
{
    QTest::addColumn<QString>("item_lines"); // the lines of t
    QTest::addColumn<QString>("plugin_lines");
    QTest::addColumn<bool>("find");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QString>("file"); // of the exception trace, empty for none
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("prefixed");

    // The first three rows expect the exception to reach the caller, so file is empty and no
    // exception trace may appear. The last three are caught in the engine: thrown is empty and the
    // trace names the source file that caught it.
    QTest::newRow("children") << "folder\non children throw \"children failed\"" << "" << false
                              << QStringList{} << "children failed" << "" << "" << false;
    // t1 is delivered before the failure, so the caller keeps what it has already listed.
    QTest::newRow("next at the end") << "folder\nitem t1\non next throw \"next failed\"" << ""
                                     << false << QStringList{"t1"} << "next failed" << "" << ""
                                     << false;
    QTest::newRow("find") << "on find throw \"find failed\"" << "" << true << QStringList{}
                          << "find failed" << "" << "" << false;
    QTest::newRow("rwbs") << "on rwbs throw \"rwbs failed\"" << "" << false << QStringList{} << ""
                          << "qv/engine/plugins.cpp" << "rwbs failed" << false;
    // The failure ends the list after a instead of discarding it. Its trace goes through the
    // plug-in's callbacks and so has the prefix, unlike those of the rows for rwbs and open.
    QTest::newRow("blocks' next") << "block a x\non blocks_next throw \"read failed\"" << ""
                                  << false << QStringList{"a"} << "" << "qv/engine/enum_rwbs.cpp"
                                  << "read failed" << true;
    // A plug-in that fails to open the item counts as one that declines it: children() goes on to
    // list the block data.
    QTest::newRow("open") << "block data x" << "open *\n  throw \"open failed\"" << false
                          << QStringList{"data"} << "" << "qv/engine/engine_impl.cpp"
                          << "open failed" << false;
}

void tst_plugin_items::throwing_operations()
{
    QFETCH(QString, item_lines);
    QFETCH(QString, plugin_lines);
    QFETCH(bool, find);
    QFETCH(QStringList, names);
    QFETCH(QString, thrown);
    QFETCH(QString, file);
    QFETCH(QString, what);
    QFETCH(bool, prefixed);

    const QString name = QStringLiteral("thrower.so");
    QString desc = QStringLiteral("item r\n  folder\n  item t\n");
    // Indents the row's lines by four blanks, one level below "item t", so that they describe t.
    // plugin_lines is appended without indentation and stays at the top level.
    for (const QString& line : item_lines.split(QLatin1Char('\n')))
        desc += QStringLiteral("    ") + line + QLatin1Char('\n');
    folder_->add(name, desc + plugin_lines);
    owned<qv::item> r = first_root();
    QVERIFY(r);
    owned<qv::item> t = child_named(*r, QStringLiteral("t"));
    QVERIFY(t);
    client_->traces.clear();

    // Stays empty if nothing is thrown, which is what the rows with an empty thrown column expect.
    QString caught;
    QStringList listed;
    {
        scoped_sink sink(&*client_);
        try {
            if (find) {
                owned<qv::item> found(t->find("r"));
            } else {
                owned<qv::enumerator<qv::item>> children(t->children());
                // A null result of children() skips the loop and leaves listed empty, as in the
                // row for rwbs.
                while (children) {
                    owned<qv::item> child(children->next());
                    if (!child)
                        break;
                    listed << QString::fromUtf8(child->name());
                }
            }
        } catch (const std::exception& e) {
            caught = QString::fromUtf8(e.what());
        }
    }
    QCOMPARE(caught, thrown);
    QCOMPARE(listed, names);
    const QStringList exceptions = client_->exception_lines();
    if (file.isEmpty()) {
        QCOMPARE(exceptions, QStringList{});
    } else {
        QCOMPARE(exceptions.size(), 1);
        const QString prefix = prefixed ? plugin_folder::prefix_of(name) : QString();
        QVERIFY2(exception_line(file, what, prefix).match(exceptions[0]).hasMatch(),
                 qPrintable(exceptions[0]));
    }
    // The plug-in's objects are still sound after the failure.
    QCOMPARE(t->name(), "t");
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_plugin_items)
#include "tst_plugin_items.moc"
