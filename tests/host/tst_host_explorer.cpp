// The main window over the real explorer, loaded from libqv_widget.so as quarvel loads it, with
// the local files and disk image plug-ins and a FAT image made here: what the user does in the
// tree moves the window, and "Select at position..." offers the image's storage space.
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << program << arguments << process.readAllStandardError();
    return ok;
}

QTreeWidgetItem* top_row_named(QTreeWidget& view, const QString& name)
{
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        if (view.topLevelItem(i)->text(0) == name)
            return view.topLevelItem(i);
    }
    return nullptr;
}

// What the position dialog that action opens offers: its space entries, and whether it says
// that none are known. The dialog is closed again.
struct offered {
    QStringList entries;
    bool none_known = false;
};

offered open_position_dialog(QAction& action)
{
    offered seen;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const auto* field = dialog->findChild<QComboBox*>();
        for (int i = 0; field && i < field->count(); ++i)
            seen.entries << field->itemText(i);
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            seen.none_known = seen.none_known || label->text().startsWith("No storage positions");
        dialog->reject();
    });
    action.trigger();
    return seen;
}

} // namespace

class tst_host_explorer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entering_a_row_moves_the_window_there_data();
    void entering_a_row_moves_the_window_there();
    void the_position_dialog_offers_the_entered_image();
    void unattended_shows_no_warning_box();

private:
    QTreeWidget& tree() const { return *window_->centralWidget()->findChild<QTreeWidget*>(); }
    QAction* action(const QString& text) const;

    QTemporaryDir files_;
    QString image_; // a FAT image holding a.txt
    std::unique_ptr<main_window> window_;
};

// The application folder as quarvel's: the explorer library beside the executable, the plug-ins
// below it.
void tst_host_explorer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    const QString app = QCoreApplication::applicationDirPath();
    QDir(app + "/plugins").removeRecursively();
    QVERIFY(QDir().mkpath(app + "/plugins"));
    for (const auto& [from, to] : {std::pair{QV_WIDGET_LIBRARY, "libqv_widget.so"},
                                   std::pair{QV_BASELIB_LIBRARY, "libbaselib.so"},
                                   std::pair{LOCALFS_PLUGIN, "plugins/localfs.so"},
                                   std::pair{DISK_PLUGIN, "plugins/disk.so"}}) {
        QFile::remove(app + '/' + to);
        QVERIFY2(QFile::copy(from, app + '/' + to), to);
    }

    QVERIFY(files_.isValid());
    image_ = files_.filePath("disk.img");
    const QString text = files_.filePath("a.txt");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("alpha") == 5);
    file.close();
    QVERIFY(run("mkfs.vfat", {"-C", image_, "1024"}));
    QVERIFY(run("mcopy", {"-i", image_, text, "::a.txt"}));
}

void tst_host_explorer::init()
{
    window_ = std::make_unique<main_window>(false);
    QString error;
    QVERIFY2(window_->create_explorer(&error), qPrintable(error));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void tst_host_explorer::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << window_->log_text();
    window_.reset();
}

QAction* tst_host_explorer::action(const QString& text) const
{
    for (QAction* each : window_->findChildren<QAction*>()) {
        if (each->text() == text)
            return each;
    }
    return nullptr;
}

void tst_host_explorer::entering_a_row_moves_the_window_there_data()
{
    QTest::addColumn<bool>("by_return");
    QTest::newRow("double-click") << false;
    QTest::newRow("Return") << true;
}

// The title and the history follow the entered image as after a jump there with enter; Back
// shows the folder again.
void tst_host_explorer::entering_a_row_moves_the_window_there()
{
    QFETCH(bool, by_return);
    const QString folder = files_.path();
    QVERIFY(window_->jump(folder, true));
    QCOMPARE(window_->windowTitle(), folder + " – Quarvel");
    QTreeWidgetItem* row = top_row_named(tree(), "disk.img");
    QVERIFY(row);

    if (by_return) {
        tree().setCurrentItem(row);
        QTest::keyClick(&tree(), Qt::Key_Return);
    } else {
        // A double-click is a click followed by a double-click event at the same place.
        tree().scrollToItem(row);
        const QPoint at = tree().visualItemRect(row).center();
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, at);
    }
    QTRY_COMPARE(window_->windowTitle(), image_ + " – Quarvel");
    QVERIFY(row->childCount() > 0);
    QVERIFY(action("&Back")->isEnabled());

    window_->go_back();
    QCOMPARE(window_->windowTitle(), folder + " – Quarvel");
    QVERIFY(top_row_named(tree(), "disk.img"));
    window_->go_forward();
    QCOMPARE(window_->windowTitle(), image_ + " – Quarvel");
    QVERIFY(top_row_named(tree(), "a.txt"));
}

void tst_host_explorer::the_position_dialog_offers_the_entered_image()
{
    QAction* select = action("&Select at position...");
    QVERIFY(select);
    const offered before = open_position_dialog(*select);
    QVERIFY(before.entries.isEmpty());
    QVERIFY(before.none_known);

    QVERIFY(window_->jump(image_, true));
    const offered after = open_position_dialog(*select);
    QVERIFY(!after.none_known);
    QCOMPARE(after.entries.size(), 1);
    const QRegularExpression entry("^\\d+ — " + QRegularExpression::escape(image_) + "$");
    QVERIFY2(entry.match(after.entries[0]).hasMatch(), qPrintable(after.entries[0]));
}

// With nobody to answer, the warning of a failed enter shows no box: the window hears of it and
// its default answer instead.
void tst_host_explorer::unattended_shows_no_warning_box()
{
    window_->answer_unattended();
    QSignalSpy notes(window_.get(), &main_window::answered_unattended);
    QStringList boxes;
    QTimer closer; // a box shown all the same is noted and closed, so that the test goes on
    connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->reject();
        }
    });
    closer.start(10);
    QVERIFY(window_->jump(files_.path(), true));
    QTreeWidgetItem* row = top_row_named(tree(), "a.txt");
    QVERIFY(row);

    // No plug-in opens a text file.
    tree().setCurrentItem(row);
    QTest::keyClick(&tree(), Qt::Key_Return);
    QTRY_COMPARE(notes.size() + boxes.size(), 1);
    QCOMPARE(boxes, QStringList());
    const QString note = notes.at(0).at(0).toString();
    QVERIFY2(note.contains("“Unable to enter the item.”") && note.endsWith(": OK"), qPrintable(note));
}

QTEST_MAIN(tst_host_explorer)
#include "tst_host_explorer.moc"
