// The details pane of the main window over the real explorer and its plug-ins, with files, a zip,
// an encrypted zip, a FAT image with a deleted file and an EWF image of it made here by the
// standard tools: what the pane says of the selected row and of the image that holds it, its
// preview as text or hex, View ▸ Details, and Ctrl+C.
#include "../support/png_bytes.h"
#include "../support/run_tool.h"
#include "app_folder.h"
#include "csv_records.h"
#include "details_pane.h"
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDialog>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr int timeout_ms = 60000;

// True only when all bytes were taken. The file closes on return, so a tool run next finds it
// complete.
bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The picture of the test's files.
QByteArray png_bytes()
{
    // The leading colons are needed: an unqualified call would find only this function, which
    // takes no arguments, and would not compile.
    return ::png_bytes(4, Qt::red);
}

// Takes the description from the MIME database of the machine running the test, since its wording
// can differ between systems.
QString comment_of(const QString& mime_type)
{
    return QMimeDatabase().mimeTypeForName(mime_type).comment();
}

} // namespace

// Each test gets a new main window over fixture files that are made once. Tests move with jump or
// by selecting a row in the tree, then read the pane by field name. The pane catches up with the
// selection in its own time, so most checks first wait for a field to change. Settings are cleared
// only at the start, so what one test stores is there for the next.
class tst_host_details : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void the_pane_tells_what_a_file_is_data();
    void the_pane_tells_what_a_file_is();
    void a_deleted_file_and_its_place_in_the_image();
    void the_preview_follows_the_selection();
    void rows_of_an_image_show_what_it_says();
    void details_are_toggled_and_remembered();
    void ctrl_c_copies_the_selected_paths();
    void compute_hashes_of_a_file_in_a_zip();
    void a_listing_below_the_selected_row_data();
    void a_listing_below_the_selected_row();

private:
    // Looked up on each call because make_window replaces the window. A reference or item taken
    // from an earlier window must not be used after that.
    QTreeWidget& tree() const { return *window_->centralWidget()->findChild<QTreeWidget*>(); }
    details_pane& pane() const { return *window_->details(); }
    QAction* action(const QString& text) const;
    // Waits until the pane shows what it shows of path.
    bool pane_shows(const QString& path) const;
    void make_window();

    QTemporaryDir files_;
    QString image_;
    std::unique_ptr<main_window> window_;
};

void tst_host_details::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Settings of an earlier run, such as a hidden details pane, would change what the first
    // window shows.
    QSettings().clear();
    lay_out_app_folder({QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY},
                       {LOCALFS_PLUGIN, ARCHIVE_PLUGIN, DISK_PLUGIN});
    // A failed check inside a helper returns only from that helper, so the failure has to be
    // looked for here before going on.
    if (QTest::currentTestFailed())
        return;

    QVERIFY(files_.isValid());
    const QDir files(files_.path());
    QVERIFY(write_file(files.filePath("notes.txt"), "first line\nsecond line\n"));
    QVERIFY(write_file(files.filePath("picture.png"), png_bytes()));
    QVERIFY(run("zip", {"-q", "-j", "-X", files.filePath("data.zip"), files.filePath("notes.txt"),
                        files.filePath("picture.png")}));
    QVERIFY(run("zip", {"-q", "-j", "-X", "-P", "pw", files.filePath("secret.zip"),
                        files.filePath("notes.txt")}));
    image_ = files.filePath("floppy.img");
    // 1440 blocks of 1024 bytes make 1,474,560 bytes, the media size expected of the EWF image
    // later.
    QVERIFY(run("mkfs.vfat", {"-C", image_, "1440"}));
    QVERIFY(run("mcopy", {"-i", image_, files.filePath("notes.txt"), "::gone.txt"}));
    // Deleting on FAT marks the directory entry and frees the clusters but leaves the data in
    // place, which the test of the deleted file relies on.
    QVERIFY(run("mdel", {"-i", image_, "::gone.txt"}));
    // Acquired after the deletion, from the finished image, so the MD5 it stores is that of
    // floppy.img as the tests find it. The target is named without a suffix; ewfacquire adds .E01.
    QVERIFY(run("ewfacquire", {"-u", "-q", "-t", files.filePath("floppy"), "-c", "fast", "-C",
                               "CASE-3", "-e", "Cy Example", image_}));
    // Long enough to read that a cancel comes before its end.
    QVERIFY(run("bash", {"-c", "cd '" + files_.path() + "' && mkdir big && head -c 96000000 "
                         "/dev/zero >big/zeros.bin && printf tail >>big/zeros.bin "
                         "&& zip -q -r big.zip big && rm -r big"}));
}

// Also called in the middle of a test to stand for the next run. The new window is built before
// the assignment destroys the old one, so a test about remembered settings closes the old window
// first.
void tst_host_details::make_window()
{
    window_ = std::make_unique<main_window>(false);
    QString error;
    QVERIFY2(window_->create_explorer(&error), qPrintable(error));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void tst_host_details::init()
{
    make_window();
}

// The log belongs to the window, so it is printed before the window goes.
void tst_host_details::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << "log:" << window_->log_text();
    window_.reset();
}

// Compares the whole text, the mnemonic's ampersand included, as in "&Details". Gives null when no
// action has that text.
QAction* tst_host_details::action(const QString& text) const
{
    for (QAction* each : window_->findChildren<QAction*>()) {
        if (each->text() == text)
            return each;
    }
    return nullptr;
}

// Waits for the path only. The preview may come later than the path, so callers wait for its note
// separately.
bool tst_host_details::pane_shows(const QString& path) const
{
    return QTest::qWaitFor([&] { return pane().field("path") == path; }, timeout_ms);
}

void tst_host_details::the_pane_tells_what_a_file_is_data()
{
    QTest::addColumn<QString>("path"); // below the fixture folder
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("preview"); // its start
    const QString text = "first line\nsecond line\n";
    // The size is taken from the bytes because a PNG's length depends on its encoder. It is
    // written without digit grouping, which agrees with the pane only below 1,000 bytes.
    const QString size = QString("%1 bytes").arg(png_bytes().size());
    const QString text_kind = comment_of("text/plain") + " (text/plain)";
    const QString png_kind = comment_of("image/png") + " (image/png)";
    // The eight bytes of the PNG signature, which fill the first row of the dump.
    const QString png_start = "00000000  89 50 4e 47 0d 0a 1a 0a";
    // 11 and 12 bytes, line feeds included, make the 23.
    QTest::newRow("a local text") << "notes.txt" << "23 bytes" << text_kind << "" << "Text:"
                                  << text;
    QTest::newRow("a local picture") << "picture.png" << size << png_kind << "" << "Binary:"
                                     << png_start;
    QTest::newRow("a text in a zip") << "data.zip/notes.txt" << "23 bytes" << text_kind << ""
                                     << "Text:" << text;
    QTest::newRow("a picture in a zip") << "data.zip/picture.png" << size << png_kind << ""
                                        << "Binary:" << png_start;
    // Size and kind are known without the password; only the preview is withheld, and the note
    // says why.
    QTest::newRow("an encrypted entry")
        << "secret.zip/notes.txt" << "23 bytes" << text_kind << "Encrypted"
        << "The file is encrypted: Open it to read it with its password." << "";
}

void tst_host_details::the_pane_tells_what_a_file_is()
{
    QFETCH(QString, path);
    QFETCH(QString, size);
    QFETCH(QString, kind);
    QFETCH(QString, marks);
    QFETCH(QString, note);
    QFETCH(QString, preview);
    const QString full = files_.filePath(path);
    // With false the row itself is selected in its folder; with true, as in the image tests, the
    // place is opened and its contents become the top rows.
    QVERIFY(window_->jump(full, false));
    QVERIFY(pane_shows(full));
    QCOMPARE(pane().field("size"), size);
    QCOMPARE(pane().field("kind"), kind);
    QCOMPARE(pane().field("marks"), marks);
    QVERIFY(!pane().field("modified").isEmpty());
    // Once the note is there, the preview is compared without a further wait, so the two have to
    // be set together.
    QTRY_COMPARE_WITH_TIMEOUT(pane().field("preview_note"), note, timeout_ms);
    QVERIFY2(pane().field("preview").startsWith(preview), qPrintable(pane().field("preview")));
    // Every text starts with an empty string, so the check above proves nothing for the encrypted
    // row. This one demands that its preview be empty.
    QCOMPARE(pane().field("preview").isEmpty(), preview.isEmpty());
}

// The storage line names the image's space and the offset where the file's data still lies.
void tst_host_details::a_deleted_file_and_its_place_in_the_image()
{
    QVERIFY(window_->jump(image_, true));
    QTreeWidgetItem* deleted = nullptr;
    for (int i = 0; i < tree().topLevelItemCount(); ++i) {
        // Only the end of the name is compared, since deletion on FAT overwrites the first
        // character of the short name.
        if (tree().topLevelItem(i)->text(0).endsWith(".txt (deleted)"))
            deleted = tree().topLevelItem(i);
    }
    QVERIFY(deleted);
    tree().setCurrentItem(deleted, 0, QItemSelectionModel::ClearAndSelect);
    QTRY_COMPARE_WITH_TIMEOUT(pane().field("marks"), QString("Deleted"), timeout_ms);
    const QString storage = pane().field("storage");
    // The anchors allow a single range and nothing else. The second capture is the offset's hex
    // digits without 0x: from (0x4200) it takes 4200, which base 16 reads as 16,896.
    const QRegularExpression line(
        "^space (\\d+): offset [\\d,]+ \\(0x([0-9a-f]+)\\), [\\d,]+ bytes$");
    const QRegularExpressionMatch match = line.match(storage);
    QVERIFY2(match.hasMatch(), qPrintable(storage));
    QFile image(image_);
    QVERIFY(image.open(QIODevice::ReadOnly));
    // Reads the raw image at the offset shown, which proves that it counts from the image's start
    // and points at the deleted file's first 11 bytes.
    QVERIFY(image.seek(match.captured(2).toLongLong(nullptr, 16)));
    QCOMPARE(image.read(11), QByteArray("first line\n"));
}

// The rows inside an EWF image show what it records of the acquisition; a local file shows none.
void tst_host_details::rows_of_an_image_show_what_it_says()
{
    QFile image(image_);
    QCryptographicHash md5(QCryptographicHash::Md5);
    // Hashes the raw image, not the E01 file: the MD5 stored in an EWF image is that of the media
    // it holds.
    QVERIFY(image.open(QIODevice::ReadOnly) && md5.addData(&image));
    QVERIFY(window_->jump(files_.filePath("floppy.E01"), true));
    QVERIFY(tree().topLevelItemCount() > 0);
    // Any row will do, because these lines describe the image and not the file selected.
    tree().setCurrentItem(tree().topLevelItem(0), 0, QItemSelectionModel::ClearAndSelect);
    QTRY_VERIFY_WITH_TIMEOUT(!pane().field("image").isEmpty(), timeout_ms);
    const QStringList lines = pane().field("image").split('\n');
    // Each expected line must be present as a whole; further lines and their order do not matter.
    for (const QString& line :
         {QString("Format: EWF"), "Stored MD5: " + QString::fromLatin1(md5.result().toHex()),
          QString("Case number: CASE-3"), QString("Examiner: Cy Example"),
          QString("Media size: 1,474,560 bytes")})
        QVERIFY2(lines.contains(line), qPrintable(pane().field("image")));
    const QString local = files_.filePath("notes.txt");
    QVERIFY(window_->jump(local, false));
    QVERIFY(pane_shows(local));
    // The pane showed an image's lines just before, so this also checks that they are cleared.
    QCOMPARE(pane().field("image"), QString());
}

// Moving on before a preview has arrived shows the preview of the row moved to.
void tst_host_details::the_preview_follows_the_selection()
{
    // There is deliberately no wait after this jump, so the text's preview may still be on its way
    // when the picture is selected.
    QVERIFY(window_->jump(files_.filePath("data.zip/notes.txt"), false));
    QTreeWidgetItem* notes = tree().currentItem();
    QVERIFY(notes && notes->parent());
    QTreeWidgetItem* picture = nullptr;
    for (int i = 0; i < notes->parent()->childCount(); ++i) {
        if (notes->parent()->child(i)->text(0) == "picture.png")
            picture = notes->parent()->child(i);
    }
    QVERIFY(picture);
    tree().setCurrentItem(picture, 0, QItemSelectionModel::ClearAndSelect);
    QVERIFY(pane_shows(files_.filePath("data.zip/picture.png")));
    // Were the answer for notes.txt shown in place of the picture's, the note would stay at
    // "Text:" and this would time out.
    QTRY_COMPARE_WITH_TIMEOUT(pane().field("preview_note"), QString("Binary:"), timeout_ms);
    QVERIFY(pane().field("preview").startsWith("00000000  89 50 4e 47"));
}

// Goes through both states, each carried over by closing one window and making the next. It ends
// with the pane visible, which matters because the tests that follow start from the stored state.
void tst_host_details::details_are_toggled_and_remembered()
{
    QAction* toggle = action("&Details");
    QVERIFY(toggle);
    QVERIFY(pane().isVisible());
    toggle->trigger();
    QVERIFY(!pane().isVisible());
    window_->close();
    make_window();
    QVERIFY(!pane().isVisible());
    // Looked up again because the action found at the start went with the first window.
    action("&Details")->trigger();
    QVERIFY(pane().isVisible());
    QVERIFY(window_->jump(files_.filePath("notes.txt"), false));
    QVERIFY(pane_shows(files_.filePath("notes.txt")));
    window_->close();
    make_window();
    QVERIFY(pane().isVisible());
}

void tst_host_details::ctrl_c_copies_the_selected_paths()
{
    QVERIFY(window_->jump(files_.filePath("notes.txt"), false));
    QTreeWidgetItem* notes = tree().currentItem();
    QVERIFY(notes && notes->parent());
    // setSelected adds data.zip to the selection and leaves notes.txt selected, so two rows are
    // copied.
    for (int i = 0; i < notes->parent()->childCount(); ++i) {
        if (notes->parent()->child(i)->text(0) == "data.zip")
            notes->parent()->child(i)->setSelected(true);
    }
    // Through the window's shortcuts, as a key press reaches the tree.
    window_->activateWindow();
    tree().setFocus();
    QTest::keySequence(&tree(), QKeySequence::Copy);
    // data.zip comes first though it was selected second: the paths do not follow the order of
    // selecting.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             files_.filePath("data.zip") + '\n' + files_.filePath("notes.txt"));
}

// The hashes are those of what bsdtar extracts; a cancel leaves none shown, and a folder has
// the button off.
void tst_host_details::compute_hashes_of_a_file_in_a_zip()
{
    auto* button = pane().findChild<QPushButton*>("compute_hashes");
    QVERIFY(button);
    QVERIFY(window_->jump(files_.filePath("big.zip/big"), false));
    QVERIFY(pane_shows(files_.filePath("big.zip/big")));
    QVERIFY(!button->isEnabled());
    QVERIFY(window_->jump(files_.filePath("big.zip/big/zeros.bin"), false));
    QVERIFY(pane_shows(files_.filePath("big.zip/big/zeros.bin")));
    // Waited for, since the button may be enabled later than the path is shown.
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), timeout_ms);

    // The progress dialog is up while the click's own loop waits for the read.
    QTimer::singleShot(0, [] {
        // The timer is set before the click because click returns only when the read is over. If
        // no dialog is up when it fires, nothing is cancelled, the hashes are computed and the
        // check for an empty field fails.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    button->click();
    QCOMPARE(pane().field("hashes"), QString());

    QTemporaryDir extracted;
    QVERIFY(run("bsdtar", {"-xf", files_.filePath("big.zip"), "-C", extracted.path()}));
    QFile file(extracted.filePath("big/zeros.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCryptographicHash sha256(QCryptographicHash::Sha256), md5(QCryptographicHash::Md5);
    // The first addData leaves the file at its end. Without the seek, the MD5 would be that of no
    // data.
    QVERIFY(sha256.addData(&file) && file.seek(0) && md5.addData(&file));
    // No timer is waiting this time, so the read runs to its end and the hashes can be read as
    // soon as click returns.
    button->click();
    const QStringList lines = pane().field("hashes").split('\n');
    QVERIFY2(lines.contains("SHA-256: " + QString::fromLatin1(sha256.result().toHex())),
             qPrintable(pane().field("hashes")));
    QVERIFY(lines.contains("MD5: " + QString::fromLatin1(md5.result().toHex())));
}

// What lies below the row selected, named from there: an archive's contents, a folder's, or a
// plain file itself.
void tst_host_details::a_listing_below_the_selected_row_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("rows"); // each row's exported path and type
    // Names start below the selected row: big.zip lists big/zeros.bin, while big lists just
    // zeros.bin and not itself. A plain file has nothing below it and is listed under its own
    // name.
    QTest::newRow("archive") << "big.zip" << QStringList{"big folder", "big/zeros.bin file"};
    QTest::newRow("folder in it") << "big.zip/big" << QStringList{"zeros.bin file"};
    QTest::newRow("plain file") << "notes.txt" << QStringList{"notes.txt file"};
}

void tst_host_details::a_listing_below_the_selected_row()
{
    QFETCH(QString, path);
    QFETCH(QStringList, rows);
    QVERIFY(window_->jump(files_.filePath(path), false));
    QTemporaryDir out;
    const QString file = out.filePath("listing.csv");
    const qv::listing_outcome outcome = window_->explorer()->save_listing(file, true, false);
    QVERIFY2(outcome.status == 0, qPrintable(outcome.text));
    QFile listing(file);
    QVERIFY(listing.open(QIODevice::ReadOnly));
    const QByteArray text = listing.readAll();
    QList<csv_record> records;
    // Records are read from the header line on, found by its first column, so whatever text comes
    // before it in the file is passed over.
    QVERIFY(read_csv_records(text, text.indexOf("exported_path,"), &records));
    QStringList found;
    // Record 0 is the header. Columns 0 and 2 are the exported path and the type, and value gives
    // an empty field for a record that is too short, which then fails the comparison.
    for (qsizetype i = 1; i < records.size(); ++i)
        found << QString::fromUtf8(records[i].value(0) + ' ' + records[i].value(2));
    // The order counts too: a folder is expected before what lies in it.
    QCOMPARE(found, rows);
}

QTEST_MAIN(tst_host_details)
#include "tst_host_details.moc"
