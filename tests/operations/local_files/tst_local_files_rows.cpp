// Local folders as the explorer shows them: links, a folder that cannot be listed and a link
// back to an ancestor are marked by their icons, and a folder that gives nothing says why on its
// row and in the widget's status message, when opened and again after a refresh.
#include "../../engine/common/plugin_folder.h"
#include "../../recording_sink.h"
#include "../../support/mode_bits.h"
#include "../common/explorer_helpers.h"
#include "qv/widget/rows/type_icons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void write_file(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

void make_link(const QString& target, const QString& link)
{
    QVERIFY2(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData())
                 == 0,
             qPrintable(link));
}

// The image of the application's icons folder, loaded as a row loads it; for "type:" and a
// MIME type's name, the picture of that type.
QImage icon_image(const QString& name)
{
    if (name.startsWith("type:"))
        return type_icon(name.mid(5), false)->toImage();
    return QPixmap(QApplication::applicationDirPath() + "/icons/" + name).toImage();
}

QImage shown_icon(const lvi& row)
{
    return row.data(name_column, Qt::DecorationRole).value<QPixmap>().toImage();
}

} // namespace

class tst_local_files_rows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void rows_show_what_entries_are_data();
    void rows_show_what_entries_are();
    void reason_returns_after_a_refresh();

private:
    // The explorer's row of the fixture folder, opened.
    lvi* fixture_row();

    plugin_folder plugins_;
    QTemporaryDir fixture_;
    recording_sink sink_;
    QWidget* window_ = nullptr;
    widget_impl* explorer_ = nullptr;
};

void tst_local_files_rows::initTestCase()
{
    QVERIFY(QDir().mkpath(plugin_folder::path()));
    QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")));
    QVERIFY(fixture_.isValid());
    const QDir top(fixture_.path());
    write_file(top.filePath("file.txt"), "content");
    for (const char* image : {"case.E01", "case.Ex01", "disk.001", "disk.dd", "disk.vhdx", "part.z01"})
        write_file(top.filePath(image), "image");
    QVERIFY(top.mkpath("sub") && top.mkpath("empty") && top.mkpath("closed"));
    write_file(top.filePath("sub/inner.txt"), "inner");
    make_link("file.txt", top.filePath("to_file"));
    make_link("sub", top.filePath("to_sub"));
    make_link("missing", top.filePath("dangling"));
    make_link("..", top.filePath("up"));
    QVERIFY(chmod(QFile::encodeName(top.filePath("closed")).constData(), 0) == 0);
}

void tst_local_files_rows::cleanup()
{
    delete window_;
    window_ = nullptr;
    explorer_ = nullptr;
}

// The temporary folder can then be removed.
void tst_local_files_rows::cleanupTestCase()
{
    QVERIFY(chmod(QFile::encodeName(fixture_.filePath("closed")).constData(), 0700) == 0);
}

lvi* tst_local_files_rows::fixture_row()
{
    window_ = new QWidget;
    explorer_ = static_cast<widget_impl*>(create_widget(window_, false, &sink_));
    if (!explorer_ || !explorer_->jump_to_path(QFile::encodeName(fixture_.path()).constData(),
                                               false))
        return nullptr;
    auto* row = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
    if (row)
        row->setOpen(true);
    return row;
}

void tst_local_files_rows::rows_show_what_entries_are_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("expandable");
    QTest::addColumn<QStringList>("children");
    // After "Cannot be read: ", with %1 for the fixture's path; empty for a row read well.
    QTest::addColumn<QString>("reason");

    QTest::newRow("file") << "file.txt" << "type:text/plain" << false << QStringList() << "";
    // Images and volumes that the MIME database does not know by name carry their kind's
    // picture, with the arrow of what can be entered.
    const QString disk_image = "type:application/x-raw-disk-image";
    QTest::newRow("EWF segment") << "case.E01" << disk_image << false << QStringList() << "";
    QTest::newRow("EWF2 segment") << "case.Ex01" << disk_image << false << QStringList() << "";
    QTest::newRow("split raw image") << "disk.001" << disk_image << false << QStringList() << "";
    QTest::newRow("raw image") << "disk.dd" << disk_image << false << QStringList() << "";
    QTest::newRow("VHDX") << "disk.vhdx" << "type:application/x-vhdx-disk" << false
                          << QStringList() << "";
    QTest::newRow("split zip volume") << "part.z01" << "type:application/zip" << false
                                      << QStringList() << "";
    QTest::newRow("link to a file") << "to_file" << "file_link.xpm" << false << QStringList()
                                    << "";
    QTest::newRow("link to a folder") << "to_sub" << "folder_link.xpm" << true
                                      << QStringList{"inner.txt"} << "";
    QTest::newRow("dangling link") << "dangling" << "link_broken.xpm" << false << QStringList()
                                   << "";
    // Merely empty: nothing is said about it.
    QTest::newRow("empty folder") << "empty" << "folder.xpm" << true << QStringList() << "";
    QTest::newRow("link to an ancestor")
        << "up" << "folder_loop.xpm" << true << QStringList()
        << "not listing %1/up: it leads back to " + QFileInfo(fixture_.path()).absolutePath();
    QTest::newRow("folder without rights") << "closed" << "folder_locked.xpm" << true
                                           << QStringList()
                                           << "cannot list %1/closed: Permission denied";
}

void tst_local_files_rows::rows_show_what_entries_are()
{
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(bool, expandable);
    QFETCH(QStringList, children);
    QFETCH(QString, reason);
    if (name == "closed" && !mode_bits_bind())
        QSKIP("permissions do not stop this process from listing");

    lvi* folder = fixture_row();
    QVERIFY(folder);
    lvi* row = child_named(folder, name);
    QVERIFY(row);
    QVERIFY(!icon_image(icon).isNull());
    QCOMPARE(shown_icon(*row), icon_image(icon));
    if (icon.startsWith("type:application/x-"))
        QVERIFY(is_container_type(icon.mid(5)));
    QCOMPARE(row->is_expandable(), expandable);
    const QVariant normal_colour = row->data(name_column, Qt::ForegroundRole);
    if (!expandable)
        return;

    QSignalSpy status(explorer_, &widget_impl::status_message);
    row->setOpen(true);
    // The message comes from the event loop, after the read.
    QCoreApplication::sendPostedEvents(explorer_, QEvent::MetaCall);
    QStringList names;
    for (int i = 0; i < row->childCount(); ++i)
        names << row->child(i)->text(name_column);
    QCOMPARE(names, children);
    // It stays expandable, so that the context menu offers to refresh it.
    QVERIFY(row->is_expandable());
    if (reason.isEmpty()) {
        QVERIFY(row->read_failure().isEmpty());
        QCOMPARE(row->data(name_column, Qt::ToolTipRole), QVariant());
        QCOMPARE(status.count(), 0);
        return;
    }
    const QString said = reason.arg(fixture_.path());
    QCOMPARE(row->data(name_column, Qt::ToolTipRole).toString(), "Cannot be read: " + said);
    QCOMPARE(row->data(size_column, Qt::ToolTipRole).toString(), "Cannot be read: " + said);
    QVERIFY(row->data(name_column, Qt::ForegroundRole) != normal_colour);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().first().toString(), name + " cannot be read: " + said);
    // The log has it as before.
    QVERIFY2(sink_.text().contains(said), qPrintable(sink_.text()));
}

// A refresh reads the children again in the background: the reason is back on the row, and
// gone from it once the folder can be read.
void tst_local_files_rows::reason_returns_after_a_refresh()
{
    lvi* folder = fixture_row();
    QVERIFY(folder);
    lvi* up = child_named(folder, "up");
    QVERIFY(up);
    up->setOpen(true);
    QVERIFY(!up->read_failure().isEmpty());
    QCoreApplication::sendPostedEvents(explorer_, QEvent::MetaCall);

    QSignalSpy status(explorer_, &widget_impl::status_message);
    const auto refresh = [this](lvi* row) {
        row->clear_children();
        QVERIFY(row->read_failure().isEmpty());
        explorer_->launch([=](cancel_token& cancel) { explorer_->reread_items({row}, cancel); });
        QVERIFY(operation_ended(*explorer_));
    };
    refresh(up);
    QVERIFY(up->read_failure().startsWith("not listing "));
    QCOMPARE(status.count(), 1);

    // The same row made readable: a folder whose contents differ is listed in its place.
    lvi* empty = child_named(folder, "empty");
    QVERIFY(empty);
    QVERIFY(QFile::remove(fixture_.filePath("up")));
    make_link("empty", fixture_.filePath("up"));
    refresh(up);
    QVERIFY(up->read_failure().isEmpty());
    QCOMPARE(up->data(name_column, Qt::ToolTipRole), QVariant());
    QCOMPARE(status.count(), 1);
    QVERIFY(QFile::remove(fixture_.filePath("up")));
    make_link("..", fixture_.filePath("up"));
}

QTEST_MAIN(tst_local_files_rows)
#include "tst_local_files_rows.moc"
