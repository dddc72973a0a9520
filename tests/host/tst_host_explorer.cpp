// The main window over the real explorer, loaded from libqv_widget.so as quarvel loads it, with
// the local files and disk image plug-ins and a FAT image made here: what the user does in the
// tree moves the window, "Select at position..." offers the image's storage space and selects
// its rows, files come in through File ▸ Open... and drops and go out through File ▸ Export...,
// and the window keeps the rows of a place when a path is not found and when it comes back.
#include "../support/run_tool.h"
#include "app_folder.h"
#include "main_window.h"
#include "path_dialog.h"

#include <qv/widget.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Hands the next modal dialog or popup menu of type T to answer once it is up: it opens inside
// the call that the test makes next. One that is still up after some seconds is closed, so that
// a missing answer fails the test instead of hanging it.
template <class T>
void answer_when_up(std::function<void(T&)> answer)
{
    auto* poll = new QTimer(qApp);
    const QDeadlineTimer deadline(5000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, deadline] {
        QWidget* up = QApplication::activePopupWidget();
        if (!up)
            up = QApplication::activeModalWidget();
        if (auto* wanted = qobject_cast<T*>(up)) {
            poll->deleteLater();
            poll->stop();
            answer(*wanted);
        } else if (deadline.hasExpired()) {
            poll->deleteLater();
            poll->stop();
            if (up)
                up->close();
        }
    });
    poll->start(10);
}

QStringList top_names(const QTreeWidget& view)
{
    QStringList names;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        names << view.topLevelItem(i)->text(0);
    return names;
}

QStringList selected_names(const QTreeWidget& view)
{
    QStringList names;
    for (const QTreeWidgetItem* row : view.selectedItems())
        names << row->text(0);
    names.sort();
    return names;
}

// The top-level rows and the rows marked open, selected or current, one line each, indented by
// depth, with their marks. Unmarked rows below are left out: a folder like /tmp changes
// meanwhile.
void add_shown_rows(const QTreeWidget& view, const QTreeWidgetItem& row, int depth,
                    QStringList& lines)
{
    QString marks;
    if (row.isExpanded())
        marks += " [open]";
    if (row.isSelected())
        marks += " [selected]";
    if (view.currentItem() == &row)
        marks += " [current]";
    if (depth == 0 || !marks.isEmpty())
        lines << QString(depth * 2, QLatin1Char(' ')) + row.text(0) + marks;
    if (row.isExpanded()) {
        for (int i = 0; i < row.childCount(); ++i)
            add_shown_rows(view, *row.child(i), depth + 1, lines);
    }
}

QStringList shown_rows(const QTreeWidget& view)
{
    QStringList lines;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        add_shown_rows(view, *view.topLevelItem(i), 0, lines);
    return lines;
}

QStringList action_texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* each : menu.actions())
        texts << each->text();
    return texts;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Drags data onto target and drops it there, as a file manager's drop arrives at the widget
// under the pointer; whether it was taken (by target or a widget above it).
bool drop_onto(QWidget& target, QMimeData& data)
{
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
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
    void file_open_opens_a_file_or_folder_data();
    void file_open_opens_a_file_or_folder();
    void dropped_files_are_opened_data();
    void dropped_files_are_opened();
    void export_from_the_menu_remembers_the_folder();
    void export_without_a_selection_says_so();
    void shift_f10_opens_the_context_menu();
    void rows_filtered_out_are_not_exported();
    void select_at_position_replaces_the_selection();
    void a_mistyped_path_keeps_the_view_data();
    void a_mistyped_path_keeps_the_view();
    void a_mistyped_path_is_told_in_german();
    void refresh_on_empty_space_resets_the_place();
    void back_restores_open_and_selected_rows();
    void up_selects_the_row_left();
    void a_find_result_opened_is_a_place();
    void navigation_gives_the_tree_the_keys_data();
    void navigation_gives_the_tree_the_keys();
    void shortcuts_work_from_the_details_pane_data();
    void shortcuts_work_from_the_details_pane();

private:
    QTreeWidget& tree() const { return *window_->centralWidget()->findChild<QTreeWidget*>(); }
    QAction* action(const QString& text) const;
    void make_window();
    QString go_to_path_told(const QString& path);

    QTemporaryDir files_;
    QString image_; // a FAT image holding a.txt and docs/b.txt
    QTemporaryDir lone_folder_;
    QString lone_image_; // a FAT image holding only/x.txt, in a folder of its own
    std::unique_ptr<main_window> window_;
};

// The application folder as quarvel's: the explorer library beside the executable, the plug-ins
// below it.
void tst_host_explorer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    lay_out_app_folder({QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY}, {LOCALFS_PLUGIN, DISK_PLUGIN});
    if (QTest::currentTestFailed())
        return;

    QVERIFY(files_.isValid());
    image_ = files_.filePath("disk.img");
    const QString text = files_.filePath("a.txt");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("alpha") == 5);
    file.close();
    QVERIFY(run("mkfs.vfat", {"-C", image_, "1024"}));
    QVERIFY(run("mcopy", {"-i", image_, text, "::a.txt"}));
    QVERIFY(run("mmd", {"-i", image_, "::docs"}));
    QVERIFY(run("mcopy", {"-i", image_, text, "::docs/b.txt"}));
    QVERIFY(lone_folder_.isValid());
    lone_image_ = lone_folder_.filePath("lone.img");
    QVERIFY(run("mkfs.vfat", {"-C", lone_image_, "1024"}));
    QVERIFY(run("mmd", {"-i", lone_image_, "::only"}));
    QVERIFY(run("mcopy", {"-i", lone_image_, text, "::only/x.txt"}));
}

void tst_host_explorer::init()
{
    QSettings().remove("export_folder");
    make_window();
}

void tst_host_explorer::make_window()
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
    // The warning gives its reason after a blank line.
    QVERIFY2(note.contains("“Unable to enter the item.\n\nNo plug-in recognises a.txt")
                 && note.endsWith("”: OK"),
             qPrintable(note));
}

void tst_host_explorer::file_open_opens_a_file_or_folder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shows"); // a top-level row afterwards

    QTest::newRow("a file is entered") << "disk.img" << "a.txt";
    QTest::newRow("a folder is opened, typed") << "." << "/";
    QTest::newRow("a folder is opened") << "" << "/";
}

// As on the command line: the file is entered, the folder's row selected.
void tst_host_explorer::file_open_opens_a_file_or_folder()
{
    QFETCH(QString, name);
    QFETCH(QString, shows);
    const QString chosen = QDir::cleanPath(files_.filePath(name));
    QString started_in;
    QStringList kinds;
    QString kind_shown;
    answer_when_up<QFileDialog>([&](QFileDialog& dialog) {
        started_in = dialog.directory().absolutePath();
        kinds = dialog.nameFilters();
        kind_shown = dialog.selectedNameFilter();
        // As the user types it; an empty name chooses the folder shown.
        dialog.setDirectory(files_.path());
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);
        static_cast<QDialog&>(dialog).accept(); // as the Open button
    });
    QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(window_->windowTitle(), chosen + " – Quarvel");
    QVERIFY(top_row_named(tree(), shows));
    QVERIFY(!started_in.isEmpty());
    // Every file shown at first; the kinds by their names, without their long lists of patterns.
    QCOMPARE(kind_shown, QString("All files"));
    QCOMPARE(kinds.size(), 3);
    QVERIFY2(kinds[0].startsWith("Archives (") && kinds[0].contains("*.7z"), qPrintable(kinds[0]));
    QVERIFY2(kinds[1].startsWith("Disk images (") && kinds[1].contains("*.E01"), qPrintable(kinds[1]));
}

void tst_host_explorer::dropped_files_are_opened_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("back_to_first");

    QTest::newRow("a file") << QStringList{"disk.img"} << false;
    QTest::newRow("a folder, then a file: the file shown") << QStringList{"", "disk.img"} << true;
}

void tst_host_explorer::dropped_files_are_opened()
{
    QFETCH(QStringList, names);
    QFETCH(bool, back_to_first);
    QList<QUrl> urls;
    for (const QString& name : names)
        urls << QUrl::fromLocalFile(name.isEmpty() ? files_.path() : files_.filePath(name));
    QMimeData data;
    data.setUrls(urls);
    QVERIFY(drop_onto(*tree().viewport(), data));
    QCOMPARE(window_->windowTitle(), image_ + " – Quarvel");
    QVERIFY(top_row_named(tree(), "a.txt"));
    if (back_to_first) {
        window_->go_back();
        QCOMPARE(window_->windowTitle(), files_.path() + " – Quarvel");
    }

    // What holds no local file is not taken.
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.zip")});
    QVERIFY(!drop_onto(*tree().viewport(), web));
}

// Ctrl+E exports the selected row; the chooser opens in the folder chosen last, in this run and
// in the next.
void tst_host_explorer::export_from_the_menu_remembers_the_folder()
{
    QTemporaryDir first, second;
    QSettings().setValue("export_folder", first.path());
    make_window();
    QVERIFY(window_->jump(files_.filePath("a.txt"), false));
    QString opened_in;
    answer_when_up<QFileDialog>([&](QFileDialog& dialog) {
        opened_in = dialog.directory().absolutePath();
        dialog.setDirectory(second.path());
        static_cast<QDialog&>(dialog).accept(); // as the Choose button
    });
    QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(opened_in, first.path());
    QTRY_COMPARE(contents(second.filePath("a.txt")), QByteArray("alpha"));
    // The choice comes queued, possibly after the file is there.
    QTRY_COMPARE(QSettings().value("export_folder").toString(), second.path());

    make_window();
    QVERIFY(window_->jump(files_.filePath("a.txt"), false));
    answer_when_up<QFileDialog>([&](QFileDialog& dialog) {
        opened_in = dialog.directory().absolutePath();
        dialog.reject();
    });
    action("&Export...")->trigger();
    QCOMPARE(opened_in, second.path());
}

// Nothing is asked: the status bar says why nothing happens.
void tst_host_explorer::export_without_a_selection_says_so()
{
    QVERIFY(window_->jump(files_.path(), true));
    tree().clearSelection();
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCoreApplication::processEvents();
    QVERIFY(!asked);
    QVERIFY(window_->statusBar()->currentMessage().startsWith("Nothing to export"));
}

void tst_host_explorer::shift_f10_opens_the_context_menu()
{
    QVERIFY(window_->jump(files_.filePath("a.txt"), false));
    QStringList offered;
    answer_when_up<QMenu>([&](QMenu& menu) {
        offered = action_texts(menu);
        menu.close();
    });
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(offered, (QStringList{"&Open", "&Export"}));
}

// A row the filter hides is deselected: an export of the selection takes the rows shown.
void tst_host_explorer::rows_filtered_out_are_not_exported()
{
    QVERIFY(window_->jump(files_.path(), true));
    tree().selectAll();
    QCOMPARE(selected_names(tree()), (QStringList{"a.txt", "disk.img"}));
    QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_F));
    auto* box = window_->findChild<QLineEdit*>();
    QVERIFY(box && box->hasFocus());
    QTest::keyClicks(box, "A.T");
    QVERIFY(top_row_named(tree(), "disk.img")->isHidden());
    QCOMPARE(selected_names(tree()), QStringList{"a.txt"});

    QTemporaryDir destination;
    answer_when_up<QFileDialog>([&](QFileDialog& dialog) {
        dialog.setDirectory(destination.path());
        static_cast<QDialog&>(dialog).accept();
    });
    QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QTRY_COMPARE(contents(destination.filePath("a.txt")), QByteArray("alpha"));
    QCOMPARE(QDir(destination.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"a.txt"});

    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!top_row_named(tree(), "disk.img")->isHidden());
    QVERIFY(!box->isVisible());
}

// The row found is the only one selected, shown with the folders above it open.
void tst_host_explorer::select_at_position_replaces_the_selection()
{
    QVERIFY(window_->jump(image_ + "/a.txt", false));
    const offered spaces = open_position_dialog(*action("&Select at position..."));
    QCOMPARE(spaces.entries.size(), 1);
    const unsigned int space = spaces.entries[0].section(' ', 0, 0).toUInt();
    const qsizetype offset = contents(image_).indexOf("alpha");
    QVERIFY(offset > 0);
    QTreeWidgetItem* image = tree().currentItem()->parent();
    QCOMPARE(image->text(0), QString("disk.img"));
    image->setExpanded(false);
    tree().clearSelection();
    image->setSelected(true);
    top_row_named(tree(), "/")->setSelected(true);

    QVERIFY(window_->select(position{space, static_cast<unsigned long long>(offset)}));
    QCOMPARE(selected_names(tree()), QStringList{"a.txt"});
    QVERIFY(image->isExpanded());
    QCOMPARE(tree().currentItem()->text(0), QString("a.txt"));
    const QRect shown = tree().visualItemRect(tree().currentItem());
    QVERIFY(tree().viewport()->rect().contains(shown));
}

// A path not found is said in a box; the rows stay as they were, open and selected alike.
void tst_host_explorer::a_mistyped_path_keeps_the_view_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed"); // relative to the files' folder

    QTest::newRow("folder, image open: a sibling") << "folder" << "disk.im";
    QTest::newRow("folder, image open: inside the image") << "folder" << "disk.img/c.txt";
    QTest::newRow("image entered, folder open: a sibling") << "entered" << "disk.im";
    QTest::newRow("image entered, folder open: inside it") << "entered" << "disk.img/docs/c.txt";
    QTest::newRow("folder in the image entered: inside the image") << "inner"
                                                                    << "disk.img/c.txt";
    QTest::newRow("two rows selected: a sibling") << "two" << "disk.im";
    // Entering it opens its lone folder, which the user closed again.
    QTest::newRow("lone folder closed: a sibling") << "lone" << "disk.im";
    QTest::newRow("a row shown: inside the image") << "shown" << "disk.img/docs/c.txt";
    QTest::newRow("the top: a sibling") << "top" << "disk.im";
}

// Whatever the place and rows, the view after the failed jump is the view before it: the
// same rows at the top, the same open, selected and current, and the same place named.
void tst_host_explorer::a_mistyped_path_keeps_the_view()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    if (start == "folder") {
        QVERIFY(window_->jump(files_.path(), true));
        top_row_named(tree(), "disk.img")->setExpanded(true);
        tree().setCurrentItem(top_row_named(tree(), "a.txt"));
    } else if (start == "entered") {
        QVERIFY(window_->jump(image_, true));
        QTreeWidgetItem* docs = top_row_named(tree(), "docs");
        docs->setExpanded(true);
        QVERIFY(docs->childCount() > 0);
        tree().setCurrentItem(docs->child(0));
    } else if (start == "inner") {
        QVERIFY(window_->jump(image_ + "/docs", true));
        tree().setCurrentItem(top_row_named(tree(), "b.txt"));
    } else if (start == "two") {
        QVERIFY(window_->jump(files_.path(), true));
        top_row_named(tree(), "disk.img")->setSelected(true);
        top_row_named(tree(), "a.txt")->setSelected(true);
    } else if (start == "lone") {
        QVERIFY(window_->jump(lone_image_, true));
        QTreeWidgetItem* only = top_row_named(tree(), "only");
        QVERIFY(only && only->isExpanded());
        only->setExpanded(false);
        tree().setCurrentItem(only);
    } else if (start == "shown") {
        QVERIFY(window_->jump(image_ + "/a.txt", false));
    } else {
        window_->reset();
    }
    // An enter runs behind the progress dialog; the window is active again once it has gone.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    const QString title = window_->windowTitle();
    const QStringList before = shown_rows(tree());

    const QString said = go_to_path_told(files_.filePath(typed));
    QCOMPARE(said, "The path " + files_.filePath(typed) + " was not found. The view stays as it was.");
    QCOMPARE(window_->windowTitle(), title);
    QCOMPARE(shown_rows(tree()), before);
}

// With the translations loaded as quarvel loads them for a German desktop.
void tst_host_explorer::a_mistyped_path_is_told_in_german()
{
    const QString folder = QCoreApplication::applicationDirPath() + "/translations";
    QTranslator host;
    QTranslator explorer;
    QVERIFY(host.load("quarvel_de", folder) && explorer.load("qv_widget_de", folder));
    QCoreApplication::installTranslator(&host);
    QCoreApplication::installTranslator(&explorer);
    const auto remove = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&explorer);
        QCoreApplication::removeTranslator(&host);
    });
    make_window();
    QVERIFY(window_->jump(files_.path(), true));
    const QString typed = files_.filePath("disk.im");
    QCOMPARE(go_to_path_told(typed),
             "Der Pfad " + typed + " wurde nicht gefunden. Die Ansicht bleibt, wie sie war.");
}

// Types path into the Go to path dialog; the text of the message box that follows, answered.
QString tst_host_explorer::go_to_path_told(const QString& path)
{
    QString said;
    answer_when_up<path_dialog>([&](path_dialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText(path);
        answer_when_up<QMessageBox>([&](QMessageBox& box) {
            said = box.text();
            box.accept();
        });
        dialog.accept();
    });
    QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_L));
    return said;
}

// The context menu's Refresh on empty space ends the place as F5 does.
void tst_host_explorer::refresh_on_empty_space_resets_the_place()
{
    QVERIFY(window_->jump(files_.path(), true));
    QStringList offered;
    answer_when_up<QMenu>([&offered](QMenu& menu) {
        offered = action_texts(menu);
        if (offered == QStringList{"&Refresh"}) {
            menu.setActiveAction(menu.actions().first());
            QTest::keyClick(&menu, Qt::Key_Return);
        } else {
            menu.close();
        }
    });
    const QPoint empty(5, tree().viewport()->height() - 5);
    QVERIFY(!tree().itemAt(empty));
    emit tree().customContextMenuRequested(empty);
    QCOMPARE(offered, QStringList{"&Refresh"});
    QCOMPARE(window_->windowTitle(), QString("Quarvel"));
    QCOMPARE(window_->statusBar()->currentMessage(), QString("Reset"));
    QVERIFY(top_row_named(tree(), "/"));
    QVERIFY(action("&Back")->isEnabled());
}

void tst_host_explorer::back_restores_open_and_selected_rows()
{
    QVERIFY(window_->jump(files_.path(), true));
    top_row_named(tree(), "disk.img")->setExpanded(true);
    tree().setCurrentItem(top_row_named(tree(), "a.txt"));
    QVERIFY(window_->jump(image_, true));
    QCOMPARE(top_names(tree()), (QStringList{"docs", "a.txt"}));

    window_->go_back();
    QCOMPARE(window_->windowTitle(), files_.path() + " – Quarvel");
    QVERIFY(top_row_named(tree(), "disk.img")->isExpanded());
    QCOMPARE(selected_names(tree()), QStringList{"a.txt"});
    QCOMPARE(tree().currentItem(), top_row_named(tree(), "a.txt"));
}

// Up out of an entered image shows its folder with the image's row selected.
void tst_host_explorer::up_selects_the_row_left()
{
    QVERIFY(window_->jump(image_, true));
    // The enter ran behind the progress dialog; the window is active again once it has gone.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keySequence(window_.get(), QKeySequence(Qt::ALT | Qt::Key_Up));
    QCOMPARE(window_->windowTitle(), files_.path() + " – Quarvel");
    QCOMPARE(selected_names(tree()), QStringList{"disk.img"});
    QCOMPARE(tree().currentItem(), top_row_named(tree(), "disk.img"));
}

QTEST_MAIN(tst_host_explorer)
// The explorer shows a Find result the user opened as a jump there: the window follows it.
void tst_host_explorer::a_find_result_opened_is_a_place()
{
    QVERIFY(window_->jump(image_, true));
    const QString result = files_.filePath("a.txt");
    QVERIFY(window_->explorer()->jump_to_path(result.toUtf8().constData(), false));
    QVERIFY(QMetaObject::invokeMethod(window_->explorer(), "place_found", Q_ARG(QString, result)));
    QCOMPARE(window_->windowTitle(), result + " – Quarvel");
    window_->go_back();
    QCOMPARE(window_->windowTitle(), image_ + " – Quarvel");
}

void tst_host_explorer::navigation_gives_the_tree_the_keys_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Go to path") << "go";
    QTest::newRow("File, Open") << "open";
    QTest::newRow("Back") << "back";
}

// Whatever had the focus before (here the details pane's preview), the tree has it after a
// navigation, so that the arrow keys move through the rows shown.
void tst_host_explorer::navigation_gives_the_tree_the_keys()
{
    QFETCH(QString, how);
    QVERIFY(window_->jump(files_.filePath("a.txt"), false));
    QVERIFY(window_->jump(image_, true));
    // The enter ran behind the progress dialog; the window is active again once it has gone.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto* preview = window_->findChild<QPlainTextEdit*>();
    QVERIFY(preview);
    preview->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), preview);
    if (how == "go") {
        answer_when_up<path_dialog>([&](path_dialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText(files_.filePath("a.txt"));
            dialog.accept();
        });
        QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_L));
    } else if (how == "open") {
        answer_when_up<QFileDialog>([&](QFileDialog& dialog) {
            dialog.setDirectory(files_.path());
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(".");
            static_cast<QDialog&>(dialog).accept();
        });
        QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_O));
    } else {
        window_->go_back();
    }
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&tree()));
}

void tst_host_explorer::shortcuts_work_from_the_details_pane_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("brings"); // what the keys bring up: a window's class, or a change
    QTest::newRow("Ctrl+L") << QKeySequence(Qt::CTRL | Qt::Key_L) << "path_dialog";
    QTest::newRow("Alt+G") << QKeySequence(Qt::ALT | Qt::Key_G) << "QMenu";
    QTest::newRow("Ctrl+F") << QKeySequence(Qt::CTRL | Qt::Key_F) << "filter box";
    QTest::newRow("F3") << QKeySequence(Qt::Key_F3) << "details hidden";
}

// A click in the details pane leaves the window's keys working.
void tst_host_explorer::shortcuts_work_from_the_details_pane()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, brings);
    QVERIFY(window_->jump(files_.filePath("a.txt"), false));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto* preview = window_->findChild<QPlainTextEdit*>();
    QVERIFY(preview);
    QTest::mouseClick(preview->viewport(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(preview));
    QString seen;
    QTimer::singleShot(0, this, [&] {
        QWidget* up = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                        : QApplication::activePopupWidget();
        if (up) {
            seen = QString::fromLatin1(up->metaObject()->className());
            up->close();
        }
    });
    QTest::keySequence(preview, keys);
    if (brings == "filter box") {
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    } else if (brings == "details hidden") {
        QTRY_VERIFY(!window_->findChild<QDockWidget*>("details_pane")->isVisible());
    } else {
        QTRY_COMPARE(seen, brings);
    }
}

#include "tst_host_explorer.moc"
