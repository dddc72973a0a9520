// What the explorer tells about a row, over the real plug-ins and files made here by the standard
// tools: the icon of the file's type (with the marks of containers, encrypted and deleted entries
// and links), the details that a host shows, the preview of a file's start read in the
// background, Ctrl+C, and Open.
#include "../operations/common/explorer_helpers.h"
#include "../recording_sink.h"
#include "../support/png_bytes.h"
#include "../support/real_plugins.h"
#include "qv/widget/rows/icon_cache.h"
#include "qv/widget/rows/type_icons.h"

#include <qv/name_escape.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(timeout_ms)
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << program << arguments << process.readAllStandardError();
    if (output)
        *output = process.readAllStandardOutput();
    return ok;
}

bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// More than a preview takes, in lines of text.
QByteArray long_text()
{
    QByteArray text;
    for (int line = 0; text.size() < 100 * 1024; ++line)
        text += "line " + QByteArray::number(line) + " of a long text\n";
    return text;
}

// The picture of the test's files.
QByteArray png_bytes()
{
    return ::png_bytes(8, Qt::darkGreen);
}

// In summer, so that a zone with summer time shows it.
QDateTime picture_time()
{
    return QDateTime(QDate(2021, 7, 4), QTime(5, 6, 7), Qt::UTC);
}

QImage shown_icon(const lvi& row)
{
    return row.data(name_column, Qt::DecorationRole).value<QPixmap>().toImage();
}

// Receives the URLs that the explorer hands to the desktop instead of starting an application.
class url_catcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

class tst_details : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void files_show_the_icon_of_their_type_data();
    void files_show_the_icon_of_their_type();
    void one_picture_per_type();
    void archive_entries_show_their_type_and_lock();
    void deleted_entries_keep_their_mark();
    void details_of_a_file_in_an_image();
    void details_of_the_selected_rows();
    void a_link_that_leads_back_up_is_a_link();
    void names_that_are_not_utf8_jump_and_read_apart();
    void the_current_row_has_the_path_that_jumps_to_it();
    void a_translated_row_has_the_path_of_its_name();
    void preview_reads_the_start_of_a_file_data();
    void preview_reads_the_start_of_a_file();
    void nothing_to_preview_data();
    void nothing_to_preview();
    void a_later_preview_replaces_an_earlier_one();
    void host_calls_are_taken_beside_a_preview();
    void ctrl_c_copies_the_selected_paths();
    void open_exports_the_file_and_hands_it_to_the_desktop();

private:
    // Selects the row at path (a jump, so that the rows on the way are opened) and makes it the
    // current row; null when the path leads nowhere.
    lvi* select(const QString& path);
    // Enters the file at path: its contents become the top level.
    bool enter(const QString& path);
    // The "Name" cell of the one row that a jump to path selects; empty when it finds none.
    QString selected_after_jump(const QString& path);
    lvi* top_named(const QString& name) const;
    // Makes row the current row and the only selected one. The flags are given: without them the
    // view would read the keyboard's modifiers, which a key sequence just sent may leave set.
    void make_current(lvi& row);
    // The one preview that start_preview on row delivers.
    bool preview(lvi& row, QByteArray* data, QString* failure);

    QTemporaryDir work_;
    QString files_;
    QString image_;
    recording_sink sink_;
    std::unique_ptr<QWidget> window_;
    widget_impl* explorer_ = nullptr;
};

void tst_details::initTestCase()
{
    QVERIFY(work_.isValid());
    QVERIFY(lay_out_plugins({LOCALFS_PLUGIN, ARCHIVE_PLUGIN, DISK_PLUGIN}));

    files_ = work_.filePath("files");
    QVERIFY(QDir().mkpath(files_));
    const QDir files(files_);
    QVERIFY(write_file(files.filePath("notes.txt"), "first line\nsecond line\n"));
    QVERIFY(write_file(files.filePath("other.txt"), "other\n"));
    QVERIFY(write_file(files.filePath("picture.png"), png_bytes()));
    QFile picture(files.filePath("picture.png"));
    QVERIFY(picture.open(QIODevice::ReadWrite));
    QVERIFY(picture.setFileTime(picture_time(), QFileDevice::FileModificationTime));
    QVERIFY(write_file(files.filePath("long.txt"), long_text()));
    QVERIFY(QFile::link(files.filePath("notes.txt"), files.filePath("link.txt")));
    QVERIFY(run("zip", {"-q", "-j", "-X", files.filePath("data.zip"), files.filePath("notes.txt"),
                        files.filePath("picture.png"), files.filePath("long.txt")}));
    QVERIFY(run("zip", {"-q", "-j", "-X", "-P", "pw", files.filePath("secret.zip"),
                        files.filePath("notes.txt")}));
    image_ = files.filePath("floppy.img");
    QVERIFY(write_file(work_.filePath("alpha.txt"), "alpha\n"));
    QVERIFY(write_file(work_.filePath("keep.txt"), "keep this\n"));
    QVERIFY(run("mkfs.vfat", {"-C", image_, "1440"}));
    QVERIFY(run("mcopy", {"-i", image_, work_.filePath("alpha.txt"), "::alpha.txt"}));
    QVERIFY(run("mcopy", {"-i", image_, work_.filePath("keep.txt"), "::keep.txt"}));
    QVERIFY(run("mdel", {"-i", image_, "::alpha.txt"}));
}

void tst_details::init()
{
    window_ = std::make_unique<QWidget>();
    sink_.calls.clear();
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), true, &sink_));
    QVERIFY(explorer_);
    window_->show();
}

void tst_details::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << sink_.text();
    window_.reset();
    explorer_ = nullptr;
}

// The host follows the current row by its path: a path leads back to the same row, also inside an
// entered image; the local root is the top, "/".
void tst_details::the_current_row_has_the_path_that_jumps_to_it()
{
    QCOMPARE(explorer_->current_path(), QString());
    lvi* notes = select(files_ + "/notes.txt");
    QVERIFY(notes);
    QCOMPARE(explorer_->current_path(), files_ + "/notes.txt");
    auto* local_root = static_cast<lvi*>(explorer_->view()->topLevelItem(0));
    make_current(*local_root);
    QCOMPARE(explorer_->current_path(), QString("/"));

    QVERIFY(enter(image_));
    lvi* keep = top_named("keep.txt");
    QVERIFY(keep);
    make_current(*keep);
    const QString path = explorer_->current_path();
    QCOMPARE(path, image_ + "/keep.txt");
    QCOMPARE(selected_after_jump(path), QString("keep.txt"));
    QCOMPARE(explorer_->current_path(), path);
}

// A row that shows a translation of its name ("Nicht zugeordnet" for "Unallocated") is named in
// its path as the plug-in names it, so that the path still leads to it.
void tst_details::a_translated_row_has_the_path_of_its_name()
{
    const QString disk = work_.filePath("parted.img");
    QVERIFY(run("truncate", {"-s", "4M", disk}));
    QVERIFY(run("sh", {"-c", "printf 'start=2048\\n' | sfdisk -q \"$0\"", disk}));
    window_ = std::make_unique<QWidget>();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), true, &sink_));
    QLocale::setDefault(QLocale::c());
    QVERIFY(explorer_);

    QVERIFY(enter(disk));
    lvi* free_space = top_named("Nicht zugeordnet 0-2047 (1 MiB)");
    QVERIFY(free_space);
    make_current(*free_space);
    const QString path = explorer_->current_path();
    QCOMPARE(path, disk + "/Unallocated 0-2047 (1 MiB)");
    QCOMPARE(selected_after_jump(path), QString("Nicht zugeordnet 0-2047 (1 MiB)"));
}

lvi* tst_details::select(const QString& path)
{
    if (!explorer_->jump_to_path(path.toUtf8().constData(), false))
        return nullptr;
    auto* row = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
    if (row)
        make_current(*row);
    return row;
}

bool tst_details::enter(const QString& path)
{
    return explorer_->jump_to_path(path.toUtf8().constData(), true);
}

QString tst_details::selected_after_jump(const QString& path)
{
    if (!explorer_->jump_to_path(path.toUtf8().constData(), false))
        return QString();
    const QList<QTreeWidgetItem*> found = explorer_->view()->selectedItems();
    return found.size() == 1 ? found.first()->text(0) : QString();
}

void tst_details::make_current(lvi& row)
{
    explorer_->view()->clearSelection();
    explorer_->view()->setCurrentItem(&row, 0, QItemSelectionModel::NoUpdate);
    row.setSelected(true);
}

lvi* tst_details::top_named(const QString& name) const
{
    QTreeWidget& view = *explorer_->view();
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        if (view.topLevelItem(i)->text(0) == name)
            return static_cast<lvi*>(view.topLevelItem(i));
    }
    return nullptr;
}

bool tst_details::preview(lvi& row, QByteArray* data, QString* failure)
{
    make_current(row);
    QSignalSpy ready(explorer_, &widget_impl::preview_ready);
    if (!explorer_->start_preview(64 * 1024) || !ready.wait(timeout_ms))
        return false;
    *data = ready.first().at(0).toByteArray();
    *failure = ready.first().at(1).toString();
    return true;
}

void tst_details::files_show_the_icon_of_their_type_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("container");
    QTest::newRow("text") << "notes.txt" << "text/plain" << false;
    QTest::newRow("picture") << "picture.png" << "image/png" << false;
    QTest::newRow("zip") << "data.zip" << "application/zip" << true;
    QTest::newRow("disk image") << "floppy.img" << "application/x-raw-disk-image" << true;
}

// Decided by the name: the plug-ins are not asked, the file is not read.
void tst_details::files_show_the_icon_of_their_type()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, container);
    lvi* row = select(files_ + '/' + name);
    QVERIFY(row);
    QCOMPARE(row->icon_type(), type);
    QCOMPARE(is_container_type(type), container);
    const std::shared_ptr<QPixmap> expected = type_icon(type, false);
    QVERIFY(expected);
    QCOMPARE(row->data(name_column, Qt::DecorationRole).value<QPixmap>().cacheKey(),
             expected->cacheKey());
    // The arrow of a container is in the lower right corner, where no other picture has it.
    const QImage arrow = app_icon("overlay_enter.xpm")->toImage();
    const QImage shown = shown_icon(*row);
    QCOMPARE(shown.pixelColor(13, 12) == arrow.pixelColor(13, 12), container);
}

void tst_details::one_picture_per_type()
{
    lvi* notes = select(files_ + "/notes.txt");
    QVERIFY(notes);
    lvi* other = child_named(static_cast<lvi*>(notes->parent()), "other.txt");
    lvi* picture = child_named(static_cast<lvi*>(notes->parent()), "picture.png");
    lvi* link = child_named(static_cast<lvi*>(notes->parent()), "link.txt");
    QVERIFY(other && picture && link);
    const auto key = [](const lvi& row) {
        return row.data(name_column, Qt::DecorationRole).value<QPixmap>().cacheKey();
    };
    QCOMPARE(key(*other), key(*notes));
    QVERIFY(shown_icon(*picture) != shown_icon(*notes));
    // A link keeps the plug-in's picture of a link.
    QCOMPARE(link->mark(), icon_mark::link);
    QCOMPARE(link->icon_type(), QString());
    QCOMPARE(shown_icon(*link), app_icon("file_link.xpm")->toImage());
}

void tst_details::archive_entries_show_their_type_and_lock()
{
    QVERIFY(enter(files_ + "/data.zip"));
    lvi* notes = top_named("notes.txt");
    lvi* picture = top_named("picture.png");
    QVERIFY(notes && picture);
    QCOMPARE(notes->icon_type(), QString("text/plain"));
    QCOMPARE(picture->icon_type(), QString("image/png"));
    QCOMPARE(notes->mark(), icon_mark::any_file);

    QVERIFY(enter(files_ + "/secret.zip"));
    lvi* secret = top_named("notes.txt");
    QVERIFY(secret);
    QCOMPARE(secret->mark(), icon_mark::encrypted_file);
    QCOMPARE(secret->icon_type(), QString("text/plain"));
    QCOMPARE(shown_icon(*secret), type_icon("text/plain", true)->toImage());
    QVERIFY(shown_icon(*secret) != type_icon("text/plain", false)->toImage());
}

void tst_details::deleted_entries_keep_their_mark()
{
    QVERIFY(enter(image_));
    lvi* deleted = nullptr;
    for (int i = 0; i < explorer_->view()->topLevelItemCount(); ++i) {
        auto* row = static_cast<lvi*>(explorer_->view()->topLevelItem(i));
        if (row->text(0).endsWith(".txt (deleted)"))
            deleted = row;
    }
    QVERIFY(deleted);
    QCOMPARE(deleted->mark(), icon_mark::deleted_file);
    QCOMPARE(deleted->icon_type(), QString());
    QCOMPARE(shown_icon(*deleted), app_icon("file_deleted.xpm")->toImage());
    make_current(*deleted);
    const QList<qv::row_details> details = explorer_->selected_details();
    QCOMPARE(details.size(), 1);
    QVERIFY(details.first().deleted);
    QVERIFY(!details.first().encrypted);
}

// The extents name the bytes of the image that hold the file: they read as its content.
void tst_details::details_of_a_file_in_an_image()
{
    QVERIFY(enter(image_));
    lvi* keep = top_named("keep.txt");
    QVERIFY(keep);
    make_current(*keep);
    const QList<qv::row_details> details = explorer_->selected_details();
    QCOMPARE(details.size(), 1);
    const qv::row_details& row = details.first();
    QCOMPARE(row.path, image_ + "/keep.txt");
    QCOMPARE(row.name, QString("keep.txt"));
    QCOMPARE(row.size, 10ull);
    QCOMPARE(row.mime_type, QString("text/plain"));
    QVERIFY(row.current && !row.folder && !row.deleted && !row.encrypted && !row.link);
    QCOMPARE(row.extents.size(), 1);
    const QList<qv::storage_space> spaces = explorer_->storage_spaces();
    QCOMPARE(spaces.size(), 1);
    QCOMPARE(row.extents.first().space, spaces.first().number);
    QFile image(image_);
    QVERIFY(image.open(QIODevice::ReadOnly));
    QVERIFY(image.seek(static_cast<qint64>(row.extents.first().offset)));
    QVERIFY(row.extents.first().length >= 10);
    QCOMPARE(image.read(10), QByteArray("keep this\n"));
}

void tst_details::details_of_the_selected_rows()
{
    lvi* notes = select(files_ + "/notes.txt");
    QVERIFY(notes);
    lvi* picture = child_named(static_cast<lvi*>(notes->parent()), "picture.png");
    lvi* link = child_named(static_cast<lvi*>(notes->parent()), "link.txt");
    QVERIFY(picture && link);
    picture->setSelected(true);
    link->setSelected(true);
    explorer_->view()->setCurrentItem(picture, 0, QItemSelectionModel::NoUpdate);

    const QList<qv::row_details> details = explorer_->selected_details();
    QStringList names;
    for (const qv::row_details& row : details)
        names << row.name + (row.current ? " (current)" : "");
    QCOMPARE(names, (QStringList{"link.txt", "notes.txt", "picture.png (current)"}));
    const qv::row_details& shown = details.last();
    QCOMPARE(shown.path, files_ + "/picture.png");
    QCOMPARE(shown.size, static_cast<unsigned long long>(png_bytes().size()));
    QCOMPARE(shown.modified, picture_time());
    QCOMPARE(shown.mime_type, QString("image/png"));
    QVERIFY(details.first().link);
    QVERIFY(!details.at(1).link && !details.at(1).deleted && !details.at(1).encrypted);
}

// Its row shows the loop mark, not a link's: that it is a link comes from the item's state.
void tst_details::a_link_that_leads_back_up_is_a_link()
{
    const QString links = work_.filePath("links");
    QVERIFY(QDir().mkpath(links));
    QVERIFY(QFile::link("..", links + "/up"));
    lvi* up = select(links + "/up");
    QVERIFY(up);
    QCOMPARE(up->mark(), icon_mark::none);
    const QList<qv::row_details> details = explorer_->selected_details();
    QCOMPARE(details.size(), 1);
    QVERIFY(details.first().link && details.first().folder);
}

// Two local names that differ only in bytes that are not UTF-8: each path leads to its own row,
// whose content is its file's.
void tst_details::names_that_are_not_utf8_jump_and_read_apart()
{
    const QString odd = work_.filePath("odd");
    QVERIFY(QDir().mkpath(odd));
    const std::pair<QByteArray, QByteArray> files[] = {{"bad\xfe.txt", "the FE file\n"},
                                                       {"bad\xff.txt", "the FF one\n"}};
    // QTemporaryDir reads the names as text and cannot remove these.
    const auto remove_raw = qScopeGuard([&] {
        for (const auto& [raw, content] : files)
            unlink((QFile::encodeName(odd) + '/' + raw).constData());
    });
    for (const auto& [raw, content] : files) {
        FILE* file = std::fopen((QFile::encodeName(odd) + '/' + raw).constData(), "wb");
        QVERIFY(file);
        QCOMPARE(std::fwrite(content.constData(), 1, size_t(content.size()), file),
                 size_t(content.size()));
        QCOMPARE(std::fclose(file), 0);
    }
    for (const auto& [raw, content] : files) {
        const QString name = QString::fromStdString(qv::escaped_name(raw.toStdString()));
        lvi* row = select(odd + '/' + name);
        QVERIFY2(row, qPrintable(name));
        QCOMPARE(row->item_name(), name);
        QCOMPARE(explorer_->current_path(), odd + '/' + name);
        QByteArray data;
        QString failure;
        QVERIFY(preview(*row, &data, &failure));
        QCOMPARE(data, content);
    }
}

void tst_details::preview_reads_the_start_of_a_file_data()
{
    QTest::addColumn<QString>("archive"); // "": the local folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray start = long_text().left(64 * 1024);
    QTest::newRow("a local file") << "" << "notes.txt" << QByteArray("first line\nsecond line\n");
    QTest::newRow("the start of a long one") << "" << "long.txt" << start;
    QTest::newRow("in a zip") << "data.zip" << "picture.png" << png_bytes();
    QTest::newRow("the start of a long one in a zip") << "data.zip" << "long.txt" << start;
}

void tst_details::preview_reads_the_start_of_a_file()
{
    QFETCH(QString, archive);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    lvi* row = nullptr;
    if (archive.isEmpty()) {
        row = select(files_ + '/' + name);
    } else {
        QVERIFY(enter(files_ + '/' + archive));
        row = top_named(name);
    }
    QVERIFY(row);
    QByteArray data;
    QString failure;
    QVERIFY(preview(*row, &data, &failure));
    QCOMPARE(failure, QString());
    QCOMPARE(data.size(), expected.size());
    QCOMPARE(data, expected);
    // No progress dialog: the user can go on meanwhile.
    QVERIFY(!explorer_->progress_dialog()->isVisible());
}

void tst_details::nothing_to_preview_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("name");
    QTest::newRow("a folder") << "" << "";
    QTest::newRow("an encrypted entry") << "secret.zip" << "notes.txt";
}

// An encrypted entry would ask for its password whenever the selection passes it.
void tst_details::nothing_to_preview()
{
    QFETCH(QString, archive);
    QFETCH(QString, name);
    lvi* row = nullptr;
    if (archive.isEmpty()) {
        row = select(files_);
    } else {
        QVERIFY(enter(files_ + '/' + archive));
        row = top_named(name);
        QVERIFY(row);
        make_current(*row);
    }
    QVERIFY(row);
    QSignalSpy ready(explorer_, &widget_impl::preview_ready);
    QVERIFY(!explorer_->start_preview(64 * 1024));
    QCoreApplication::processEvents();
    QCOMPARE(ready.size(), 0);
}

// The first preview is ended before the second starts: its bytes never arrive.
void tst_details::a_later_preview_replaces_an_earlier_one()
{
    lvi* notes = select(files_ + "/notes.txt");
    QVERIFY(notes);
    QSignalSpy ready(explorer_, &widget_impl::preview_ready);
    QVERIFY(explorer_->start_preview(64 * 1024));
    lvi* long_row = child_named(static_cast<lvi*>(notes->parent()), "long.txt");
    QVERIFY(long_row);
    make_current(*long_row);
    QVERIFY(explorer_->start_preview(16));
    QVERIFY(ready.wait(timeout_ms));
    QCoreApplication::processEvents();
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.first().at(0).toByteArray(), long_text().left(16));

    QVERIFY(explorer_->start_preview(64 * 1024));
    explorer_->cancel_preview();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ready.size(), 1);
}

// A preview is no operation of the explorer: the host's calls are not refused beside it.
void tst_details::host_calls_are_taken_beside_a_preview()
{
    QVERIFY(enter(files_ + "/data.zip"));
    lvi* long_row = top_named("long.txt");
    QVERIFY(long_row);
    make_current(*long_row);
    QVERIFY(explorer_->start_preview(64 * 1024));
    QCOMPARE(explorer_->selected_details().size(), 1);
    QVERIFY(explorer_->start_preview(64 * 1024));
    QVERIFY(explorer_->jump_to_path((files_ + "/notes.txt").toUtf8().constData(), false));
    QVERIFY2(!sink_.text().contains("refused"), qPrintable(sink_.text()));
}

void tst_details::ctrl_c_copies_the_selected_paths()
{
    QVERIFY(enter(image_));
    lvi* keep = top_named("keep.txt");
    QVERIFY(keep);
    make_current(*keep);
    QTest::keySequence(explorer_->view(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), image_ + "/keep.txt");

    lvi* notes = select(files_ + "/notes.txt");
    QVERIFY(notes);
    child_named(static_cast<lvi*>(notes->parent()), "picture.png")->setSelected(true);
    QTest::keySequence(explorer_->view(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             files_ + "/notes.txt\n" + files_ + "/picture.png");
}

// The copy opened is the file as the archive holds it; Ctrl+Return does the same as the call.
void tst_details::open_exports_the_file_and_hands_it_to_the_desktop()
{
    url_catcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QVERIFY(enter(files_ + "/data.zip"));
    lvi* picture = top_named("picture.png");
    QVERIFY(picture);
    make_current(*picture);
    QVERIFY(explorer_->open_current());
    QVERIFY(operation_ended(*explorer_));
    QTRY_COMPARE_WITH_TIMEOUT(catcher.urls.size(), 1, timeout_ms);
    QByteArray unzipped;
    QVERIFY(run("unzip", {"-p", files_ + "/data.zip", "picture.png"}, &unzipped));
    const QString opened = catcher.urls.first().toLocalFile();
    QCOMPARE(QFileInfo(opened).fileName(), QString("picture.png"));
    QVERIFY(!opened.startsWith(files_));
    QCOMPARE(read_file(opened), unzipped);

    lvi* notes = top_named("notes.txt");
    QVERIFY(notes);
    make_current(*notes);
    QTest::keyClick(explorer_->view(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(operation_ended(*explorer_));
    QTRY_COMPARE_WITH_TIMEOUT(catcher.urls.size(), 2, timeout_ms);
    QCOMPARE(read_file(catcher.urls.last().toLocalFile()), QByteArray("first line\nsecond line\n"));
    QVERIFY(QFile::exists(opened));
    // An open is no export: no summary of one comes up (it is posted before the file is handed
    // over).
    QVERIFY(explorer_->view()->findChildren<QMessageBox*>("export_summary").isEmpty());
    QDesktopServices::unsetUrlHandler("file");
}

QTEST_MAIN(tst_details)
#include "tst_details.moc"
