// A host built against the released host contract, the copy of qv/widget.h in this folder (never
// include/): today's libqv_widget.so, loaded as a host loads it, answers each call of that
// release through the slot the host knows, over the contract plug-in.
#include <qv/widget.h>

#include <QLibrary>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <string>

namespace {

class host_sink final : public qv::client_callbacks {
public:
    long reserved0() override { return 0; }
    void reserved1() override {}
    void trace(const char* text) override { log += text; }

    std::string log;
};

} // namespace

class tst_released_host : public QObject {
    Q_OBJECT

private slots:
    void every_call_reaches_its_slot();
};

void tst_released_host::every_call_reaches_its_slot()
{
    QLibrary library(QV_WIDGET_LIBRARY);
    auto create = reinterpret_cast<qv_create_widget_fn>(library.resolve("create_widget"));
    QVERIFY2(create, qPrintable(library.errorString()));
    host_sink sink;
    auto window = std::make_unique<QWidget>();
    qv::widget* explorer = create(window.get(), false, &sink);
    QVERIFY(explorer);
    auto* view = window->findChild<QTreeWidget*>();
    QVERIFY(view);
    QTreeWidgetItem* root = view->topLevelItem(0);
    view->expandItem(root);
    QCOMPARE(root->childCount(), 2);

    QVERIFY(explorer->select_at(7, 1105)); // child's second extent
    QCOMPARE(view->selectedItems().value(0)->text(0), QString("child"));
    QVERIFY(!explorer->select_at(8, 1105));
    QVERIFY(explorer->jump_to_path("sibling", false));
    QCOMPARE(view->selectedItems().value(0)->text(0), QString("sibling"));
    QVERIFY(!explorer->jump_to_path("nothing", false));
    explorer->reset();
    QCOMPARE(view->topLevelItem(0)->childCount(), 0);
    QVERIFY(!view->topLevelItem(0)->isExpanded());
    QVERIFY2(sink.log.find("widget_impl::jump_to_path: sibling\n") != std::string::npos,
             sink.log.c_str());
}

QTEST_MAIN(tst_released_host)
#include "tst_released_host.moc"
