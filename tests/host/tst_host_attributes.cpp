// Every attribute of an entry where people look: the details pane's lines of the four times with
// nanoseconds in the local zone, the mode, owner, inode and a link's target; and View ▸ Columns,
// whose columns show in the tree and come back in the next run. The main window over the real
// explorer and local files plug-in, files whose times touch set; the suite runs in UTC and in
// Europe/Berlin.
#include "app_folder.h"
#include "details_pane.h"
#include "main_window.h"

#include <QAction>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

constexpr int timeout_ms = 60000;

bool zone_is_berlin()
{
    return qgetenv("TZ") == "Europe/Berlin";
}

struct stat status_of(const QString& path)
{
    struct stat status {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

class tst_host_attributes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void the_pane_shows_every_attribute_data();
    void the_pane_shows_every_attribute();
    void a_link_shows_its_target();
    void columns_are_chosen_and_remembered();

private:
    QTreeWidget& tree() const { return *window_->centralWidget()->findChild<QTreeWidget*>(); }
    details_pane& pane() const { return *window_->details(); }
    QAction* action(const QString& name) const { return window_->findChild<QAction*>(name); }
    // Selects the row at path and waits until the pane shows it.
    bool show_in_pane(const QString& path);
    void make_window();

    QTemporaryDir files_;
    std::unique_ptr<main_window> window_;
};

void tst_host_attributes::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    lay_out_app_folder({QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY}, {LOCALFS_PLUGIN});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(files_.isValid());
    // Modified in summer, accessed in winter: Berlin shows each with its own offset. The access
    // time lies ahead, so that the preview's read leaves it (relatime).
    QVERIFY(QProcess::execute(
                "bash", {"-c",
                         "set -e; cd \"$0\"; printf hello > notes.txt; chmod 0640 notes.txt;"
                         "touch -m -d '2020-07-01 12:00:00.123456789 UTC' notes.txt;"
                         "touch -a -d '2031-01-02 03:04:05.000000001 UTC' notes.txt;"
                         "ln -s notes.txt link",
                         files_.path()})
            == 0);
}

void tst_host_attributes::make_window()
{
    window_ = std::make_unique<main_window>(false);
    QString error;
    QVERIFY2(window_->create_explorer(&error), qPrintable(error));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void tst_host_attributes::init()
{
    make_window();
}

void tst_host_attributes::cleanup()
{
    if (QTest::currentTestFailed() && window_)
        qInfo().noquote() << "log:" << window_->log_text();
    window_.reset();
}

bool tst_host_attributes::show_in_pane(const QString& path)
{
    return window_->jump(path, false)
        && QTest::qWaitFor([&] { return pane().field("path") == path; }, timeout_ms);
}

void tst_host_attributes::the_pane_shows_every_attribute_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("in_utc");
    QTest::addColumn<QString>("in_berlin");
    QTest::newRow("modified") << "modified" << "2020-07-01 12:00:00.123456789 UTC+00:00"
                              << "2020-07-01 14:00:00.123456789 CEST (UTC+02:00)";
    QTest::newRow("accessed") << "accessed" << "2031-01-02 03:04:05.000000001 UTC+00:00"
                              << "2031-01-02 04:04:05.000000001 CET (UTC+01:00)";
    QTest::newRow("mode") << "mode" << "-rw-r----- (0640)" << "-rw-r----- (0640)";
    QTest::newRow("no link target") << "link_target" << "" << "";
}

void tst_host_attributes::the_pane_shows_every_attribute()
{
    QFETCH(QString, field);
    QFETCH(QString, in_utc);
    QFETCH(QString, in_berlin);
    const QString notes = files_.filePath("notes.txt");
    QVERIFY(show_in_pane(notes));
    QCOMPARE(pane().field(field), zone_is_berlin() ? in_berlin : in_utc);

    // What stat tells of the file, whatever the row.
    const struct stat status = status_of(notes);
    QCOMPARE(pane().field("owner"),
             QString("user %1, group %2").arg(status.st_uid).arg(status.st_gid));
    QCOMPARE(pane().field("identifier"), QString::number(status.st_ino));
    QVERIFY(pane().field("changed").contains(QString(".%1 ").arg(status.st_ctim.tv_nsec, 9, 10,
                                                                 QLatin1Char('0'))));
}

void tst_host_attributes::a_link_shows_its_target()
{
    QVERIFY(show_in_pane(files_.filePath("link")));
    QCOMPARE(pane().field("link_target"), QString("notes.txt"));
    QCOMPARE(pane().field("marks"), QString("Link"));
    QVERIFY(pane().field("mode").startsWith("lrwxrwxrwx ("));
}

void tst_host_attributes::columns_are_chosen_and_remembered()
{
    const auto column_titled = [this](const QString& title) {
        for (int column = 0; column < tree().columnCount(); ++column) {
            if (tree().headerItem()->text(column) == title)
                return column;
        }
        return -1;
    };
    const auto shown = [&](const QString& title) {
        const int column = column_titled(title);
        return column >= 0 && !tree().isColumnHidden(column);
    };
    QVERIFY(!shown("Owner") && !shown("Mode"));
    QAction* owner = action("column_owner");
    QVERIFY(owner && owner->isCheckable() && !owner->isChecked());
    owner->trigger();
    QVERIFY(shown("Owner"));
    QVERIFY(!shown("Mode"));
    // The cell shows what stat tells.
    const QString notes = files_.filePath("notes.txt");
    QVERIFY(window_->jump(notes, false));
    const QTreeWidgetItem* row = tree().selectedItems().value(0);
    QVERIFY(row);
    const struct stat status = status_of(notes);
    QCOMPARE(row->text(column_titled("Owner")), QString("%1:%2").arg(status.st_uid).arg(status.st_gid));

    window_->close();
    make_window();
    QVERIFY(shown("Owner"));
    QVERIFY(!shown("Mode"));
    QVERIFY(action("column_owner")->isChecked());
    action("column_owner")->trigger();
    QVERIFY(!shown("Owner"));
    window_->close();
    make_window();
    QVERIFY(!shown("Owner"));
}

QTEST_MAIN(tst_host_attributes)
#include "tst_host_attributes.moc"
