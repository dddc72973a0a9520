// Today's engine and widget over a plug-in (and a host sink) built from the released contract:
// every slot of every interface answers what the plug-in meant, in both directions.
#include "../engine/common/engine_test.h"
#include "../engine/common/recording_client.h"
#include "qv/engine/engine_impl.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/widget_impl.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtTest>

extern "C" qv::widget* create_widget(QWidget* parent, bool multi_select,
                                     qv::client_callbacks* sink);

namespace {

QString plugin_path()
{
    return QCoreApplication::applicationDirPath() + "/plugins/contract.so";
}

template <class F>
F plugin_export(const char* name)
{
    auto function = reinterpret_cast<F>(QLibrary::resolve(plugin_path(), name));
    if (!function)
        qFatal("%s has no %s", qPrintable(plugin_path()), name);
    return function;
}

QStringList lines(const char* text)
{
    return QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
}

// The slot calls the plug-in received since the last look.
QStringList calls()
{
    return lines(plugin_export<const char* (*)()>("contract_calls")());
}

// What the plug-in got back from the component since the last look.
QStringList answers()
{
    return lines(plugin_export<const char* (*)()>("contract_answers")());
}

long live_objects()
{
    return plugin_export<long (*)()>("contract_live_objects")();
}

// Reads the blocks through every slot of qv::rwb: "<name>=<content>,...". Releases them.
QString describe(qv::enumerator<qv::rwb>* list)
{
    owned<qv::enumerator<qv::rwb>> blocks(list);
    QStringList parts;
    while (owned<qv::rwb> block{blocks->next()}) {
        const QString name = QString::fromUtf8(block->name());
        block->reserved();
        block->prepare(1);
        QByteArray content(static_cast<qsizetype>(block->size()), '\0');
        if (!block->read(0, content.data(), static_cast<unsigned int>(content.size())))
            content = "<read failed>";
        parts << name + "=" + QString::fromUtf8(content);
    }
    return parts.join(',');
}

QString describe(qv::extents* raw)
{
    owned<qv::extents> extents(raw);
    QStringList parts;
    for (unsigned long long i = 0; i < extents->count(); ++i) {
        unsigned int key = 0, aux = 0;
        unsigned long long first = 0, second = 0;
        extents->get(i, &key, &aux, &first, &second);
        parts << QString("%1/%2/%3/%4").arg(key).arg(aux).arg(first).arg(second);
    }
    return parts.join(',');
}

QString describe(qv::icon* raw)
{
    owned<qv::icon> icon(raw);
    const QString name = QString::fromUtf8(icon->name());
    const unsigned int size = icon->size();
    const QByteArray data(reinterpret_cast<const char*>(icon->data()), size);
    return name + "|" + QString::number(size) + "|" + QString::fromUtf8(data);
}

QString text(const char* answer)
{
    return answer ? QString::fromUtf8(answer) : QString("null");
}

class counting_progress final : public qv::progress {
public:
    bool step(unsigned long long, unsigned long long) override
    {
        ++steps;
        return true;
    }

    int steps = 0;
};

// Calls slot on the item named name through today's header and describes the answer; received
// gets the slot calls that the plug-in saw. An object that comes back is used only once the call
// log shows that the slot meant answered it: reached through another slot, it would be an object
// of another kind.
QString answer_of(qv::item& item, const QString& name, const QString& slot, QStringList& received)
{
    const auto checked = [&](auto* object, auto describe_it) -> QString {
        const QStringList made = calls();
        received += made;
        if (made.value(0) != name + "." + slot)
            return "answered by " + made.join(' '); // not released: of another kind
        const QString answer = describe_it(object);
        received += calls();
        return answer;
    };
    const auto value = [&](const QString& answer) {
        received += calls();
        return answer;
    };
    if (slot == "name")
        return value(text(item.name()));
    if (slot == "children")
        return checked(item.children(),
                       [](qv::enumerator<qv::item>* list) { return drain_names(list).join(','); });
    if (slot == "icon")
        return checked(item.icon(), [](qv::icon* icon) { return describe(icon); });
    if (slot == "rwbs")
        return checked(item.rwbs(), [](qv::enumerator<qv::rwb>* list) { return describe(list); });
    if (slot == "open_with")
        return value(text(item.open_with()));
    if (slot == "is_folder")
        return value(item.is_folder() ? "true" : "false");
    if (slot == "size")
        return value(QString::number(item.size()));
    if (slot == "modified")
        return value(text(item.modified()));
    if (slot == "extents")
        return checked(item.extents(), [](qv::extents* extents) { return describe(extents); });
    if (slot == "flags")
        return value(QString::number(item.flags()));
    if (slot == "find sibling")
        return checked(item.find("sibling"), [](qv::item* found) {
            return QString::fromUtf8(owned<qv::item>(found)->name());
        });
    if (slot == "refresh") {
        item.refresh();
        return value(QString());
    }
    if (slot == "path_pattern")
        return value(text(item.path_pattern()));
    if (slot == "locate") {
        // A slot that the released items lack: calling it would run whatever follows their
        // tables, so the plug-in must not hear of it.
        counting_progress progress;
        qv::place_kind kind = 99;
        const char* path = item.locate(7, 1005, &progress, &kind);
        return value(QString("%1 %2 %3").arg(kind).arg(text(path)).arg(progress.steps));
    }
    return "no slot " + slot;
}

} // namespace

class tst_contract : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void item_slots_data();
    void item_slots();
    void open_reaches_every_slot_of_info_and_callbacks();
    void widget_over_the_released_plugin_and_sink();
};

void tst_contract::init()
{
    QVERIFY2(QFile::exists(plugin_path()), qPrintable(plugin_path()));
}

void tst_contract::cleanup()
{
    QCOMPARE(live_objects(), 0L);
    calls();
    answers();
}

void tst_contract::item_slots_data()
{
    QTest::addColumn<QString>("item"); // the root item or one of its children
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("slot_calls"); // those the plug-in receives

    const auto row = [](const char* item, const char* slot, const QString& answer,
                        const QStringList& received) {
        QTest::addRow("%s.%s", item, slot) << QString(item) << QString(slot) << answer << received;
    };
    row("released", "name", "released", {"released.name"});
    row("released", "children", "child,sibling",
        {"released.children", "items.next", "child.name", "items.next", "sibling.name",
         "items.next"});
    row("released", "icon", "released.xpm|9|icon data",
        {"released.icon", "icon.name", "icon.size", "icon.data"});
    row("released", "rwbs", "data=released bytes",
        {"released.rwbs", "blocks.next", "rwb.name", "rwb.reserved", "rwb.prepare 1", "rwb.size",
         "rwb.read 0 14", "blocks.next"});
    row("released", "open_with", "contract", {"released.open_with"});
    row("released", "is_folder", "true", {"released.is_folder"});
    row("child", "is_folder", "false", {"child.is_folder"});
    row("released", "size", "123", {"released.size"});
    row("released", "modified", "2010-05-17T10:20:30Z", {"released.modified"});
    row("child", "extents", "7/100/1000/10,7/101/1100/10",
        {"child.extents", "extents.count", "extents.get 0", "extents.count", "extents.get 1",
         "extents.count"});
    row("child", "flags", "53", {"child.flags"});
    row("child", "find sibling", "sibling", {"child.find sibling", "sibling.name"});
    row("released", "refresh", "", {"released.refresh"});
    row("child", "path_pattern", "child", {"child.path_pattern"});
    row("child", "locate", "0 null 0", {});
    row("released", "locate", "0 null 0", {});
}

// Through the engine's wrappers of the plug-in's items, as the widget reaches them.
void tst_contract::item_slots()
{
    QFETCH(QString, item);
    QFETCH(QString, slot);
    QFETCH(QString, answer);
    QFETCH(QStringList, slot_calls);
    recording_client client;
    {
        owned<qv::engine> engine(create_engine(&client));
        QVERIFY(engine);
        owned<qv::enumerator<qv::item>> roots(engine->roots());
        owned<qv::item> root(roots->next());
        QVERIFY(root);
        owned<qv::item> target = item == "released" ? std::move(root) : child_named(*root, item);
        QVERIFY(target);
        calls();

        QStringList received;
        QCOMPARE(answer_of(*target, item, slot, received), answer);
        QCOMPARE(received, slot_calls);
    }
    QVERIFY(client.exception_lines().isEmpty());
}

// The plug-in's "open" reads the open_info through every slot and asks every question; what came
// back, and what the client was asked, must be what each side meant.
void tst_contract::open_reaches_every_slot_of_info_and_callbacks()
{
    recording_client client;
    {
        owned<qv::engine> engine(create_engine(&client));
        owned<qv::enumerator<qv::item>> roots(engine->roots());
        owned<qv::item> root(roots->next());
        QVERIFY(root);
        QCOMPARE(answers(), QStringList{"reserved0 42"});
        QCOMPARE(client.reserved1_calls, 1);
        QVERIFY(client.text().contains(plugin_path() + "> root asked\n"));

        owned<qv::item> child = child_named(*root, "child");
        QVERIFY(child);
        QCOMPARE(drain_names(engine->open(child.get())), QStringList{"inside"});
    }
    QCOMPARE(answers(), (QStringList{"info.flags 53", "info.rwbs data=child bytes",
                                     "info.find_rwbs data=sibling bytes", "ask_password 1 s3cret",
                                     "browse picked=p", "reserved5 5678", "ask_ok_cancel 1"}));
    QCOMPARE(client.questions, (QStringList{"ask_password Caption|Label|16", "browse Pick one",
                                            "reserved5 1234", "ask_ok_cancel Sure?"}));
    QCOMPARE(client.picked_released, 2); // the enumerator and its block
    QVERIFY(client.exception_lines().isEmpty());
}

// The widget shows the items from their slots, files their extents, follows their path patterns
// and refreshes them; its traces and the plug-in's pass-through calls reach a host sink built
// from the released contract.
void tst_contract::widget_over_the_released_plugin_and_sink()
{
    qv::client_callbacks* sink = plugin_export<qv::client_callbacks* (*)()>("contract_sink")();
    auto window = std::make_unique<QWidget>();
    auto* explorer = static_cast<widget_impl*>(create_widget(window.get(), false, sink));
    QVERIFY(explorer);
    QCOMPARE(answers(), QStringList{"reserved0 77"});
    QTreeWidget& view = *explorer->view();
    QCOMPARE(view.topLevelItemCount(), 1);
    QTreeWidgetItem* root = view.topLevelItem(0);
    QCOMPARE(root->text(name_column), QString("released"));
    QVERIFY(!root->text(modified_column).isEmpty());

    view.expandItem(root);
    QCOMPARE(root->childCount(), 2);
    QTreeWidgetItem* child = root->child(0);
    QCOMPARE(child->text(name_column), QString("child")); // flag 4: no ordinal prefix
    QVERIFY(!child->text(size_column).isEmpty());
    QVERIFY(explorer->select_at(7, 1105)); // the second extent
    QCOMPARE(view.selectedItems(), QList<QTreeWidgetItem*>{child});
    // Between the extents: the released plug-in is not asked what lies there, and the rows
    // read so far hold nothing.
    QVERIFY(!explorer->select_at(7, 1050));
    QCOMPARE(view.selectedItems(), QList<QTreeWidgetItem*>{child});
    QVERIFY(explorer->jump_to_path("sibling", false));
    QCOMPARE(view.selectedItems().value(0)->text(name_column), QString("sibling"));
    explorer->reset();
    window.reset();

    const QStringList received = calls();
    for (const QString& call : QStringList{"sink.reserved0", "sink.reserved1",
                                "sink.trace " + plugin_path() + "> ", "sink.trace root asked",
                                "sink.trace widget_impl::jump_to_path: sibling",
                                "released.refresh"})
        QVERIFY2(received.contains(call), qPrintable(call));
}

QTEST_MAIN(tst_contract)
#include "tst_contract.moc"
