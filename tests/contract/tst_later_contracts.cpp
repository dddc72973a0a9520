// Today's engine and widget over the plug-ins of the later releases: one built from the second
// release's copy of the contract, whose items lack the slots that came after it, and one built
// from today's, whose items have them all. The wrapper answers the later slots for the first
// from its older slots and forwards them to the second; the widget's row details follow.
#include "../engine/common/engine_test.h"
#include "../engine/common/recording_client.h"
#include "../recording_sink.h"
#include "qv/engine/engine_impl.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/widget_impl.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTimer>
#include <QtTest>

extern "C" qv::widget* create_widget(QWidget* parent, bool multi_select,
                                     qv::client_callbacks* sink);

namespace {

QString plugin_path(const QString& plugin)
{
    return QCoreApplication::applicationDirPath() + "/plugins/" + plugin + ".so";
}

template <class F>
F plugin_export(const QString& plugin, const char* name)
{
    auto function = reinterpret_cast<F>(QLibrary::resolve(plugin_path(plugin), name));
    if (!function)
        qFatal("%s has no %s", qPrintable(plugin_path(plugin)), name);
    return function;
}

// The slot calls that plugin received since the last look.
QStringList calls(const QString& plugin)
{
    const char* log = plugin_export<const char* (*)()>(plugin, "contract_calls")();
    return QString::fromUtf8(log).split('\n', Qt::SkipEmptyParts);
}

long live_objects(const QString& plugin)
{
    return plugin_export<long (*)()>(plugin, "contract_live_objects")();
}

const QStringList later_plugins{"second", "third", "today"};

QString text_of(const char* text)
{
    return text ? QString::fromUtf8(text) : QString("null");
}

// The answer of slot ("time <kind>", "mode", "owner", "identifier", "link_target", "state",
// "image": its facts, "damage") of
// item, as text; "none" for a slot that answers false.
QString answer_of(qv::item& item, const QString& slot)
{
    if (slot.startsWith("time ")) {
        qv::instant at{};
        if (!item.time(slot.mid(5).toUInt(), &at))
            return "none";
        return QString("%1.%2").arg(at.seconds).arg(at.nanoseconds, 9, 10, QChar('0'));
    }
    if (slot == "mode") {
        unsigned int mode = 0;
        return item.mode(&mode) ? QString::number(mode, 8) : "none";
    }
    if (slot == "owner") {
        unsigned long long user = 0, group = 0;
        return item.owner(&user, &group) ? QString("%1:%2").arg(user).arg(group) : "none";
    }
    if (slot == "identifier") {
        unsigned long long number = 0;
        unsigned int sequence = 0;
        return item.identifier(&number, &sequence) ? QString("%1/%2").arg(number).arg(sequence)
                                                   : "none";
    }
    if (slot == "link_target")
        return text_of(item.link_target());
    if (slot == "state")
        return QString::number(item.state());
    if (slot == "damage")
        return text_of(item.damage());
    if (slot == "image") {
        qv::image_info* image = item.image();
        const QString facts = image ? text_of(image->facts()) : QString("null");
        qv::delete_destroyable()(image);
        return facts;
    }
    return "no slot " + slot;
}

// The root item of plugin through the engine; the other roots are released.
owned<qv::item> root_of(qv::engine& engine, const QString& plugin)
{
    owned<qv::enumerator<qv::item>> roots(engine.roots());
    while (owned<qv::item> root{roots->next()}) {
        if (QString::fromUtf8(root->name()) == plugin)
            return root;
    }
    return nullptr;
}

lvi* row_named(QTreeWidgetItem* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(name_column) == name)
            return static_cast<lvi*>(parent->child(i));
    }
    return nullptr;
}

} // namespace

class tst_later_contracts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entry_slots_data();
    void entry_slots();
    void locate_reaches_the_second_release();
    void image_rows_verify_their_media();
    void a_verify_ends_when_its_dialog_is_cancelled();
    void row_details_come_from_the_state_data();
    void row_details_come_from_the_state();

private:
    void open_explorer();
    lvi* top_row(const QString& plugin) const;

    recording_sink sink_;
    std::unique_ptr<QWidget> window_;
    widget_impl* explorer_ = nullptr;
};

void tst_later_contracts::init()
{
    for (const QString& plugin : later_plugins)
        QVERIFY2(QFile::exists(plugin_path(plugin)), qPrintable(plugin_path(plugin)));
}

void tst_later_contracts::cleanup()
{
    window_.reset();
    explorer_ = nullptr;
    for (const QString& plugin : later_plugins) {
        QCOMPARE(live_objects(plugin), 0L);
        calls(plugin);
    }
}

void tst_later_contracts::open_explorer()
{
    window_ = std::make_unique<QWidget>();
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), true, &sink_));
    QVERIFY(explorer_);
}

lvi* tst_later_contracts::top_row(const QString& plugin) const
{
    return row_named(explorer_->view()->invisibleRootItem(), plugin);
}

void tst_later_contracts::entry_slots_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("item"); // the root item or one of its children
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("slot_calls"); // those the plug-in receives

    const auto row = [](const char* plugin, const char* item, const char* slot,
                        const char* answer, const QStringList& received) {
        QTest::addRow("%s: %s.%s", plugin, item, slot)
            << QString(plugin) << QString(item) << QString(slot) << QString(answer) << received;
    };
    // The second release: the modification time from its text, every fractional digit and the
    // offset counted; the state from the icon; nothing else is known, and no later slot is
    // called (its items would log the call in one of their own functions).
    row("second", "second", "time 0", "1274084430.123456789", {"second.modified"});
    row("second", "encrypted", "time 0", "-1.500000000", {"encrypted.modified"});
    row("second", "link", "time 0", "none", {"link.modified"});
    for (const char* kind : {"time 1", "time 2", "time 3"})
        row("second", "deleted", kind, "none", {});
    for (const char* slot : {"mode", "owner", "identifier", "link_target"})
        row("second", "deleted", slot, slot == QString("link_target") ? "null" : "none", {});
    row("second", "link", "link_target", "null", {});
    row("second", "deleted", "state", "1", {"deleted.icon", "icon.name"});
    row("second", "encrypted", "state", "2", {"encrypted.icon", "icon.name"});
    row("second", "link", "state", "4", {"link.icon", "icon.name"});
    row("second", "plain", "state", "0", {"plain.icon", "icon.name"});
    row("second", "second", "state", "0", {"second.icon", "icon.name"});
    // Today's: each slot reaches the item, its answer unchanged.
    row("today", "file", "time 0", "1274091630.123456789", {"file.time 0"});
    row("today", "file", "time 1", "1274091631.000000001", {"file.time 1"});
    row("today", "file", "time 2", "1274091632.999999999", {"file.time 2"});
    row("today", "file", "time 3", "-1.500000000", {"file.time 3"});
    row("today", "link", "time 1", "none", {"link.time 1"});
    row("today", "file", "mode", "100640", {"file.mode"});
    row("today", "link", "mode", "120777", {"link.mode"});
    row("today", "file", "owner", "1001:1002", {"file.owner"});
    row("today", "link", "owner", "none", {"link.owner"});
    row("today", "file", "identifier", "77/3", {"file.identifier"});
    row("today", "link", "identifier", "none", {"link.identifier"});
    row("today", "file", "link_target", "null", {"file.link_target"});
    row("today", "link", "link_target", "../a\\xFEb", {"link.link_target"});
    row("today", "file", "state", "2", {"file.state"});
    row("today", "link", "state", "5", {"link.state"});
    // The image slot of the fourth release reaches today's items only.
    row("second", "deleted", "image", "null", {});
    row("third", "file", "image", "null", {});
    row("today", "file", "image",
        "format\tEWF\nmd5\t900150983cd24fb0d6963f7d28e17f72\nnotes\ta\\\\b\\tc\n",
        {"file.image", "image.facts"});
    row("today", "link", "image", "null", {"link.image"});
    // The damage slot of the fifth release, likewise.
    row("second", "deleted", "damage", "null", {});
    row("third", "file", "damage", "null", {});
    row("today", "file", "damage", "The archive is damaged: file is corrupt", {"file.damage"});
    row("today", "link", "damage", "null", {"link.damage"});
}

// Through the engine's wrappers of the plug-ins' items, as the widget and the export reach them.
void tst_later_contracts::entry_slots()
{
    QFETCH(QString, plugin);
    QFETCH(QString, item);
    QFETCH(QString, slot);
    QFETCH(QString, answer);
    QFETCH(QStringList, slot_calls);
    recording_client client;
    {
        owned<qv::engine> engine(create_engine(&client));
        QVERIFY(engine);
        owned<qv::item> root = root_of(*engine, plugin);
        QVERIFY(root);
        owned<qv::item> target = item == plugin ? std::move(root) : child_named(*root, item);
        QVERIFY(target);
        calls(plugin);

        QCOMPARE(answer_of(*target, slot), answer);
        QCOMPARE(calls(plugin), slot_calls);
    }
    QVERIFY(client.exception_lines().isEmpty());
}

// The slot that the second release added is forwarded to it: the plug-in says which file's data
// lies at a position that no row read so far holds, and the widget selects that file's row.
void tst_later_contracts::locate_reaches_the_second_release()
{
    open_explorer();
    lvi* second = top_row("second");
    QVERIFY(second);
    explorer_->view()->expandItem(second);
    QCOMPARE(second->childCount(), 4);
    calls("second");

    QVERIFY(explorer_->select_at(7, 2500));
    QCOMPARE(explorer_->view()->selectedItems(),
             QList<QTreeWidgetItem*>{row_named(second, "encrypted")});
    QCOMPARE(calls("second"), QStringList{"deleted.locate 7 2500"});
}

// The widget reads what an image's top item says, unescaped, and verifies the stored hash
// against the media the item hands out; a row of an older plug-in lies in no image.
void tst_later_contracts::image_rows_verify_their_media()
{
    open_explorer();
    for (const QString& plugin : later_plugins)
        explorer_->view()->expandItem(top_row(plugin));
    QTreeWidget& view = *explorer_->view();
    view.setCurrentItem(row_named(top_row("today"), "file"));
    QList<qv::image_fact> facts = explorer_->current_image_facts();
    QCOMPARE(facts.size(), 3);
    QCOMPARE(facts[2].name, "notes");
    QCOMPARE(facts[2].value, "a\\b\tc");
    calls("today");

    const qv::image_verdict verdict = explorer_->verify_image();
    QCOMPARE(verdict.text, "The image's stored MD5 matches its media.");
    QCOMPARE(verdict.status, 0);
    QVERIFY(calls("today").contains("media.read 0 3"));

    for (const char* older : {"second", "third"}) {
        view.setCurrentItem(top_row(older)->child(0));
        QVERIFY(explorer_->current_image_facts().isEmpty());
        QCOMPARE(explorer_->verify_image().status, 2);
    }
    window_.reset();
    for (const char* older : {"second", "third"}) {
        for (const QString& call : calls(older))
            QVERIFY2(!call.contains("own function"), qPrintable(call));
    }
}

void tst_later_contracts::a_verify_ends_when_its_dialog_is_cancelled()
{
    open_explorer();
    QTreeWidget& view = *explorer_->view();
    explorer_->view()->expandItem(top_row("today"));
    view.setCurrentItem(row_named(top_row("today"), "big"));
    QTimer canceller;
    connect(&canceller, &QTimer::timeout, [this] {
        if (explorer_->progress_dialog()->isVisible())
            explorer_->progress_dialog()->reject();
    });
    canceller.start(1);

    const qv::image_verdict verdict = explorer_->verify_image();
    QCOMPARE(verdict.text, "The verify of the image was cancelled.");
    QCOMPARE(verdict.status, 2);
}

void tst_later_contracts::row_details_come_from_the_state_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("marks"); // of the details: "deleted", "encrypted", "link"

    // The second release marks them by their icons.
    QTest::newRow("second: deleted") << "second" << "deleted" << "deleted";
    QTest::newRow("second: encrypted") << "second" << "encrypted" << "encrypted";
    QTest::newRow("second: link") << "second" << "link" << "link";
    QTest::newRow("second: plain") << "second" << "plain" << "";
    // Today's items show the plain file picture: only their state tells.
    QTest::newRow("today: file") << "today" << "file" << "encrypted";
    QTest::newRow("today: link") << "today" << "link" << "deleted link";
}

void tst_later_contracts::row_details_come_from_the_state()
{
    QFETCH(QString, plugin);
    QFETCH(QString, item);
    QFETCH(QString, marks);

    open_explorer();
    lvi* top = top_row(plugin);
    QVERIFY(top);
    explorer_->view()->expandItem(top);
    lvi* row = row_named(top, item);
    QVERIFY(row);
    row->setSelected(true);

    const QList<qv::row_details> details = explorer_->selected_details();
    QCOMPARE(details.size(), 1);
    QStringList shown;
    if (details.first().deleted)
        shown << "deleted";
    if (details.first().encrypted)
        shown << "encrypted";
    if (details.first().link)
        shown << "link";
    QCOMPARE(shown.join(' '), marks);
    window_.reset();
    for (const QString& call : calls("second"))
        QVERIFY2(!call.contains("own function"), qPrintable(call));
}

QTEST_MAIN(tst_later_contracts)
#include "tst_later_contracts.moc"
