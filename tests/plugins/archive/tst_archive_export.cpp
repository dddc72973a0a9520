// The archive plug-in in the real widget, beside the local files plug-in: archives of every kind
// made at test time by the standard tools are entered, found in, previewed and exported, and what
// the export writes is compared byte for byte and time for time with what the tools themselves
// extract.
#include "../../engine/common/plugin_folder.h"
#include "../../operations/common/explorer_helpers.h"
#include "../../operations/common/modal_answerer.h"
#include "../../recording_sink.h"
#include "archive_tools.h"

#include "qv/widget/operations/subtree_search.h"

#include <qv/name_escape.h>

#include <QInputDialog>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// A file of work/tree with content and a time in whole seconds (zip keeps no finer ones).
void put_file(const QString& path, const QByteArray& content, qint64 seconds)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime));
}

QByteArray random_bytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace

class tst_archive_export : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void exports_what_the_tools_extract_data();
    void exports_what_the_tools_extract();
    void nested_three_deep();
    void encrypted_zip_asks_again_after_a_wrong_password();
    void cancelled_password_is_asked_for_again();
    void encrypted_7z_is_read_through_the_7zip_program_data();
    void encrypted_7z_is_read_through_the_7zip_program();
    void a_damaged_encrypted_7z_fails_its_read();
    void hostile_names_show_and_stay_inside();
    void a_file_beside_a_folder_of_its_name_is_exported_too();
    void damaged_archives_data();
    void damaged_archives();
    void damaged_members_are_marked_data();
    void damaged_members_are_marked();
    void a_failed_copy_is_not_made_again();
    void names_that_are_not_utf8_are_found_and_read_data();
    void names_that_are_not_utf8_are_found_and_read();
    void an_export_after_a_preview_streams_the_member();
    void the_plugin_is_built_for_the_contract_of_its_header();

private:
    // Enters the archive at path, or the row; its rows afterwards.
    QList<lvi*> enter(const QString& path);
    QList<lvi*> enter(lvi* row);
    // Exports rows into a new folder and returns it.
    QString export_rows(const QList<lvi*>& rows);

    // Closes every message box (the warnings of a failed operation, the summary of an export)
    // and keeps its warnings.
    void close_message_boxes();
    // The data of the row's first block, read in order.
    static QByteArray data_of(lvi& row);

    QTemporaryDir work_;
    QTimer box_closer_;
    // The first paragraph of each summary closed.
    QStringList headlines_;
    QStringList warnings_;
    std::unique_ptr<plugin_folder> plugins_;
    std::unique_ptr<recording_sink> sink_;
    std::unique_ptr<QWidget> window_;
    widget_impl* explorer_ = nullptr;
};

void tst_archive_export::initTestCase()
{
    QVERIFY(work_.isValid());
    plugins_ = std::make_unique<plugin_folder>();
    QVERIFY(QDir().mkpath(plugin_folder::path()));
    QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN), plugin_folder::path_of("localfs.so")));
    QVERIFY(QFile::copy(QStringLiteral(QV_ARCHIVE_PLUGIN), plugin_folder::path_of("archive.so")));

    // The awkward cases: empty files and folders, names beyond ASCII and with pattern characters,
    // a 20 MiB file of random bytes, a symbolic and a hard link.
    const QString tree = work_.filePath("tree");
    const qint64 when = 1614834367;
    put_file(tree + "/empty.txt", QByteArray(), when);
    put_file(tree + "/grüße.txt", "umlauts\n", when + 1);
    put_file(tree + "/日本語/名前.txt", "kanji\n", when + 2);
    put_file(tree + "/odd %[+].txt", "pattern characters\n", when + 3);
    put_file(tree + "/sub/deeper/random.bin", random_bytes(20 << 20), when + 4);
    put_file(tree + "/sub/small.txt", "small\n", when + 5);
    QVERIFY(QDir().mkpath(tree + "/empty-folder"));
    QVERIFY(QFile::link("sub/small.txt", tree + "/link"));
    QCOMPARE(run_in(tree, "ln grüße.txt hard"), QString());

    sink_ = std::make_unique<recording_sink>();
    window_ = std::make_unique<QWidget>();
    explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), false, sink_.get()));
    QVERIFY(explorer_);
    connect(&box_closer_, &QTimer::timeout, this, &tst_archive_export::close_message_boxes);
    box_closer_.start(5);
}

void tst_archive_export::cleanup()
{
    explorer_->reset();
    warnings_.clear();
}

void tst_archive_export::close_message_boxes()
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        warnings_ << box->text();
        box->defaultButton() ? box->defaultButton()->click() : box->accept();
    }
    // The summary after an export: its warnings follow what was written, after a blank line.
    for (QWidget* each : QApplication::topLevelWidgets()) {
        if (each->objectName() != QLatin1String("export_summary") || !each->isVisible())
            continue;
        const QString text = static_cast<QMessageBox*>(each)->text();
        headlines_ << text.section("\n\n", 0, 0);
        const QString warned = text.section("\n\n", 1);
        if (!warned.isEmpty())
            warnings_ << warned;
        each->close();
    }
}

void tst_archive_export::exports_what_the_tools_extract_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("make");     // run in the work folder; makes name from tree/
    QTest::addColumn<QString>("extract");  // run in an empty folder; %1 is the archive
    QTest::addColumn<bool>("times");

    const QString bsdtar_x = "bsdtar -xf %1";
    const QString sz = seven_zip();
    QTest::newRow("zip") << "a.zip" << "zip -qry a.zip tree" << "unzip -q %1" << true;
    QTest::newRow("7z") << "a.7z" << sz + " a -bd -bso0 -mx=1 a.7z tree" << sz + " x -bd -bso0 %1" << true;
    QTest::newRow("tar") << "a.tar" << "tar -cf a.tar tree" << bsdtar_x << true;
    QTest::newRow("tar.gz") << "a.tar.gz" << "tar -czf a.tar.gz tree" << bsdtar_x << true;
    QTest::newRow("tgz") << "a.tgz" << "tar -czf a.tgz tree" << bsdtar_x << true;
    QTest::newRow("tar.bz2") << "a.tar.bz2" << "tar -cjf a.tar.bz2 tree" << bsdtar_x << true;
    QTest::newRow("tar.xz") << "a.tar.xz" << "tar -I 'xz -1 -T0' -cf a.tar.xz tree" << bsdtar_x << true;
    QTest::newRow("tar.zst") << "a.tar.zst" << "tar --zstd -cf a.tar.zst tree" << bsdtar_x << true;
    QTest::newRow("cpio") << "a.cpio" << "bsdtar --format newc -cf a.cpio tree" << bsdtar_x << true;
    QTest::newRow("xar") << "a.xar" << "bsdtar --format xar -cf a.xar tree" << bsdtar_x << true;
    QTest::newRow("iso") << "a.iso" << "xorriso -as mkisofs -quiet -R -J -o a.iso tree" << bsdtar_x << true;
    QTest::newRow("ar") << "a.ar" << "cd tree && bsdtar --format ar -cf ../a.ar empty.txt grüße.txt 'odd %[+].txt'"
                        << bsdtar_x << true;
    QTest::newRow("cab") << "a.cab" << "cd tree && gcab -c ../a.cab empty.txt grüße.txt sub/small.txt sub/deeper/random.bin"
                         << bsdtar_x << true;
    QTest::newRow("gz") << "random.bin.gz" << "gzip -c tree/sub/deeper/random.bin >random.bin.gz"
                        << "gzip -dc %1 >random.bin" << false;
    QTest::newRow("xz") << "small.txt.xz" << "xz -c tree/sub/small.txt >small.txt.xz" << "xz -dc %1 >small.txt" << false;
    QTest::newRow("bz2") << "small.txt.bz2" << "bzip2 -c tree/sub/small.txt >small.txt.bz2"
                         << "bzip2 -dc %1 >small.txt" << false;
    // An ext4 image begins with zero blocks, which must not pass for an empty tar.
    QTest::newRow("gz of an ext4 image") << "disk.img.gz"
                                         << "truncate -s 2M disk.img && mkfs.ext4 -q -F disk.img && gzip -f disk.img"
                                         << "gzip -dc %1 >disk.img" << false;
    QTest::newRow("zst") << "small.txt.zst" << "zstd -q -c tree/sub/small.txt >small.txt.zst"
                         << "zstd -q -dc %1 >small.txt" << false;

    // What libarchive's own bidders recognise beyond the leading bytes of the common kinds. (Its
    // WARC reader extracts a record of many MiB to a file only in part: the WARC holds small ones.)
    const QString inner_zip = "zip -qry inner.zip tree && ";
    QTest::newRow("zip after a shell script") << "after.zip"
        << inner_zip + "{ printf '#!/bin/sh\\nexit 0\\n'; cat inner.zip; } >after.zip" << bsdtar_x << true;
    QTest::newRow("self-extracting zip") << "zip.exe"
        << inner_zip + "{ printf MZ; head -c 40000 /dev/zero; cat inner.zip; } >zip.exe" << bsdtar_x << true;
    // 7-Zip's bidder looks for the archive from 156 KiB on, past the stub of its self-extractors.
    QTest::newRow("self-extracting 7z") << "7z.exe"
        << sz + " a -bd -bso0 -mx=1 inner.7z tree && { printf MZ; head -c 159742 /dev/zero; cat inner.7z; } >7z.exe"
        << bsdtar_x << true;
    QTest::newRow("tar without ustar") << "v7.tar" << "tar --format=v7 -cf v7.tar tree" << bsdtar_x << true;
    QTest::newRow("tar in an lz4 legacy frame") << "a.tar.lz4" << "tar -cf - tree | lz4 -l -q >a.tar.lz4"
                                                << bsdtar_x << true;
    QTest::newRow("tar.zst after a skippable frame") << "skip.tar.zst"
        << "{ printf 'P*M\\030\\004\\000\\000\\000abcd'; tar -cf - tree | zstd -q; } >skip.tar.zst" << bsdtar_x << true;
    QTest::newRow("tar in lzma-alone with other literal bits") << "a.tar.lzma"
        << "tar -cf - tree | xz --format=lzma --lzma1=preset=1,lc=0,lp=2,pb=0 >a.tar.lzma" << bsdtar_x << true;
    QTest::newRow("rpm") << "t.rpm"
        << "mkdir -p rpm/SPECS && printf '%s\\n' 'Name: t' 'Version: 1' 'Release: 1' 'Summary: t' 'License: MIT'"
           " 'BuildArch: noarch' '%description' 't' '%install' \"mkdir -p %{buildroot}/opt && cp -a $PWD/tree/sub %{buildroot}/opt/\""
           " '%files' /opt/sub >rpm/SPECS/t.spec && rpmbuild -bb --quiet --define \"_topdir $PWD/rpm\" rpm/SPECS/t.spec"
           " >/dev/null 2>&1 && cp rpm/RPMS/noarch/t-1-1.noarch.rpm t.rpm"
        << bsdtar_x << true;
    const QString warc_record =
        "record() { printf 'WARC/1.0\\r\\nWARC-Type: resource\\r\\nWARC-Target-URI: http://example.org/%s\\r\\n"
        "WARC-Date: 2021-03-04T05:06:07Z\\r\\nContent-Length: %s\\r\\n\\r\\n' \"$1\" \"$(stat -c %s \"$1\")\"; "
        "cat \"$1\"; printf '\\r\\n\\r\\n'; } && ";
    QTest::newRow("warc") << "a.warc"
        << warc_record + "{ record tree/sub/small.txt; record tree/empty.txt; } >a.warc"
        << bsdtar_x << true;
}

// Every entry is exported with the bytes and the time that the format's own tool extracts;
// links are shown but not written.
void tst_archive_export::exports_what_the_tools_extract()
{
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QString, extract);
    QFETCH(bool, times);
    const QString archive = work_.filePath(name);
    QCOMPARE(run_in(work_.path(), make), QString());
    QTemporaryDir expected;
    QCOMPARE(run_in(expected.path(), extract.arg(archive)), QString());

    const QList<lvi*> rows = enter(archive);
    QVERIFY(!rows.isEmpty());
    for (lvi* row : rows)
        QVERIFY2(row->text(0) == QString::fromUtf8(row->item().name()), qPrintable(row->text(0)));
    const QString exported = export_rows(rows);

    QVERIFY2(warnings_.isEmpty(), qPrintable(warnings_.join("\n") + sink_->text().right(1500)));
    // Links too: each is written as the link it is, with its target's text.
    QCOMPARE(listing(exported, times), listing(expected.path(), times));
    QCOMPARE(differing_files(exported, expected.path()), QStringList());
}

// A zip holding a tar.gz holding a 7z: each level is entered from a row of the one above, and
// the innermost file is exported with its bytes.
void tst_archive_export::nested_three_deep()
{
    QTemporaryDir layers;
    const QString sz = seven_zip();
    put_file(layers.filePath("deep.txt"), "three levels down\n", 1600000000);
    QCOMPARE(run_in(layers.path(), sz + " a -bd -bso0 inner.7z deep.txt && tar -czf middle.tar.gz inner.7z"
                                        " && zip -q outer.zip middle.tar.gz"), QString());
    lvi* middle = nullptr;
    for (lvi* row : enter(layers.filePath("outer.zip")))
        middle = row->text(0) == "middle.tar.gz" ? row : middle;
    QVERIFY(middle);
    const QList<lvi*> in_middle = enter(middle);
    QCOMPARE(in_middle.size(), 1);
    const QList<lvi*> innermost = enter(in_middle.first());
    QCOMPARE(innermost.size(), 1);
    const QString exported = export_rows(innermost);
    QFile deep(exported + "/deep.txt");
    QVERIFY(deep.open(QIODevice::ReadOnly));
    QCOMPARE(deep.readAll(), QByteArray("three levels down\n"));
    QCOMPARE(QFileInfo(deep).lastModified().toSecsSinceEpoch(), 1600000000);
}

// The prompt comes back after a wrong password; the right one is asked for once per archive,
// and no trace holds it.
void tst_archive_export::encrypted_zip_asks_again_after_a_wrong_password()
{
    QTemporaryDir folder;
    put_file(folder.filePath("secret.txt"), "the secret\n", 1600000000);
    put_file(folder.filePath("second.txt"), "another\n", 1600000000);
    QCOMPARE(run_in(folder.path(), seven_zip() + " a -bd -bso0 -tzip -mem=AES256 -pRight-one locked.zip secret.txt second.txt"),
             QString());
    const QList<lvi*> rows = enter(folder.filePath("locked.zip"));
    QCOMPARE(rows.size(), 2);

    modal_answerer answerer;
    answerer.type_in_input_dialog("wrong-one");
    answerer.type_in_input_dialog("Right-one");
    const QString exported = export_rows(rows);
    QVERIFY(answerer.finished());
    QCOMPARE(answerer.seen.size(), 2);
    QVERIFY2(answerer.seen.last().contains("Wrong password"), qPrintable(answerer.seen.last()));
    QCOMPARE(differing_files(exported, folder.path()), QStringList());
    QVERIFY(!sink_->text().contains("Right-one"));

    // Once more, from the same entered archive: no question.
    const QString again = export_rows(rows);
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(differing_files(again, folder.path()), QStringList());
}

// Cancelling the prompt leaves the entry unread: the export ends as cancelled, without a warning
// but with a summary that says so, and asks no more in that export; the next export that needs the password asks again, and with
// it the entry is written.
void tst_archive_export::cancelled_password_is_asked_for_again()
{
    QTemporaryDir folder;
    put_file(folder.filePath("secret.txt"), "the secret\n", 1600000000);
    QCOMPARE(run_in(folder.path(), "zip -q -P word locked.zip secret.txt"), QString());
    const QList<lvi*> rows = enter(folder.filePath("locked.zip"));
    QCOMPARE(rows.size(), 1);
    // Answers each prompt with the next of answers (an empty one cancels), and cancels every
    // prompt beyond them.
    QStringList answers{QString()};
    int prompts = 0;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [&] {
        auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!prompt)
            return;
        const QString answer = answers.value(prompts++);
        prompt->setTextValue(answer);
        answer.isEmpty() ? prompt->reject() : prompt->accept();
    });
    answerer.start(5);
    const QString exported = export_rows(rows);
    QCOMPARE(prompts, 1);
    QCOMPARE(warnings_, QStringList());
    QCOMPARE(headlines_.last(), "The export was cancelled. What it wrote before stays in "
                                    + exported + ": 0 files (0 bytes).");
    QVERIFY(!QFile::exists(exported + "/secret.txt"));

    answers << QStringLiteral("word");
    const QString again = export_rows(rows);
    QCOMPARE(prompts, 2);
    QCOMPARE(differing_files(again, folder.path()), QStringList());
    QVERIFY(QFile::exists(again + "/secret.txt"));
}

void tst_archive_export::encrypted_7z_is_read_through_the_7zip_program_data()
{
    QTest::addColumn<QString>("headers");
    QTest::newRow("names encrypted too") << "-mhe=on";
    QTest::newRow("data only") << "-mhe=off";
}

// libarchive cannot decrypt 7-Zip: the 7-Zip program reads it, with the password that the user
// gives (asked again after a wrong one, where the names are encrypted already to list them), and
// the export has the bytes and times that its own extraction writes.
void tst_archive_export::encrypted_7z_is_read_through_the_7zip_program()
{
    QFETCH(QString, headers);
    QTemporaryDir folder;
    put_file(folder.filePath("in/secret.txt"), "the secret\n", 1600000000);
    put_file(folder.filePath("in/sub/random.bin"), random_bytes(300000), 1600000100);
    const QString sz = seven_zip();
    QCOMPARE(run_in(folder.path(), "cd in && " + sz + " a -bd -bso0 -pRight-one " + headers + " ../locked.7z secret.txt sub"),
             QString());
    QCOMPARE(run_in(folder.path(), "mkdir x && cd x && echo Right-one | " + sz + " x -bd -bso0 ../locked.7z"), QString());

    modal_answerer answerer;
    answerer.type_in_input_dialog("wrong-one");
    answerer.type_in_input_dialog("Right-one");
    const QList<lvi*> rows = enter(folder.filePath("locked.7z"));
    QCOMPARE(rows.size(), 2);
    const QString exported = export_rows(rows);
    QVERIFY(answerer.finished());
    QCOMPARE(answerer.seen.size(), 2);
    QVERIFY2(answerer.seen.last().contains("Wrong password"), qPrintable(answerer.seen.last()));
    QCOMPARE(listing(exported, true), listing(folder.filePath("x"), true));
    QCOMPARE(differing_files(exported, folder.filePath("x")), QStringList());
    QVERIFY(!sink_->text().contains("Right-one"));
    QVERIFY2(sink_->text().contains("the password is wrong"), qPrintable(sink_->text().right(2000)));

    // Once more, from the same entered archive: no question.
    const QString again = export_rows(rows);
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(differing_files(again, folder.filePath("x")), QStringList());
}

// Data whose CRC does not match fails its read: the program's output is never taken on trust.
void tst_archive_export::a_damaged_encrypted_7z_fails_its_read()
{
    QTemporaryDir folder;
    put_file(folder.filePath("secret.txt"), QByteArray("the secret\n").repeated(1000), 1600000000);
    QCOMPARE(run_in(folder.path(), seven_zip() + " a -bd -bso0 -m0=Copy -pword locked.7z secret.txt"), QString());
    // The stored data's bytes, encrypted: one flipped in the middle of the file's data.
    QCOMPARE(run_in(folder.path(), "printf '\\377' | dd of=locked.7z bs=1 seek=5000 conv=notrunc status=none"),
             QString());
    modal_answerer answerer;
    answerer.type_in_input_dialog("word");
    const QList<lvi*> rows = enter(folder.filePath("locked.7z"));
    QCOMPARE(rows.size(), 1);
    const QString exported = export_rows(rows);
    QVERIFY(!QFile::exists(exported + "/secret.txt"));
    QVERIFY2(!warnings_.isEmpty(), qPrintable(sink_->text().right(2000)));
}

// Names that would leave the export folder show as rows; the export leaves them out, says so, and
// writes nothing outside its folder.
void tst_archive_export::hostile_names_show_and_stay_inside()
{
    QTemporaryDir folder;
    const QString inside = folder.filePath("in");
    QVERIFY(QDir().mkpath(inside));
    put_file(folder.filePath("in/x"), "escape\n", 1600000000);
    put_file(folder.filePath("in/a\\b"), "backslash\n", 1600000000);
    put_file(folder.filePath("in/new\nline"), "newline\n", 1600000000);
    // bsdtar -P keeps "../" and leading "/" as they are written.
    QCOMPARE(run_in(inside, "bsdtar -P -cf ../hostile.tar ../in/x 'a\\b' 'new\nline' && "
                            "bsdtar -P -rf ../hostile.tar -s ',^x$,/tmp/qv-archive-absolute,' x"),
             QString());
    const QList<lvi*> rows = enter(folder.filePath("hostile.tar"));
    QStringList names;
    for (lvi* row : rows)
        names << row->text(0);
    names.sort();
    // The absolute path shows with its "/".
    QCOMPARE(names, (QStringList{"..", "/tmp", "a\\b", "new\nline"}));
    // Each row on its own: the export refuses ".." and the backslash, and writes the others
    // inside its folder ("/tmp/..." as tmp/..., and says so).
    QStringList written;
    for (lvi* row : rows) {
        warnings_.clear();
        const QString exported = export_rows({row});
        written << QStringLiteral("%1: %2 %3").arg(row->text(0), listing(exported, false).join(','),
                                                 warnings_.join(','));
    }
    written.sort();
    const QString left_out = QStringLiteral("Left out, because their names would lead outside the "
                                            "folder they belong in: ");
    QCOMPARE(written, (QStringList{"..:  " + left_out + "..",
                                   "/tmp: d tmp,f tmp/qv-archive-absolute 7 Names that began with \"/\" "
                                   "were written inside the folder without it: tmp",
                                   "a\\b:  " + left_out + "a\\b", "new\nline: f new\nline 8 "}));
    QVERIFY(!QFile::exists(QDir(work_.path()).absoluteFilePath("in")));
    QVERIFY(!QFile::exists("/tmp/qv-archive-absolute"));
}

// A member "same" beside "same/child.txt": the file shows and is written under a marked name, so
// that both reach the export folder.
void tst_archive_export::a_file_beside_a_folder_of_its_name_is_exported_too()
{
    QTemporaryDir folder;
    put_file(folder.filePath("t/same"), "the file\n", 1600000000);
    put_file(folder.filePath("t/d/child.txt"), "the child\n", 1600000000);
    QCOMPARE(run_in(folder.filePath("t"), "bsdtar --format zip -cf ../x.zip -s ',^d,same,' same d/child.txt"),
             QString());
    const QList<lvi*> rows = enter(folder.filePath("x.zip"));
    QStringList names;
    for (lvi* row : rows)
        names << row->text(0);
    names.sort();
    QCOMPARE(names, (QStringList{"same", "same (file)"}));
    const QString exported = export_rows(rows);
    QVERIFY2(warnings_.isEmpty(), qPrintable(warnings_.join('\n')));
    QCOMPARE(listing(exported, false), (QStringList{"d same", "f same (file) 9", "f same/child.txt 10"}));
}

void tst_archive_export::damaged_archives_data()
{
    QTest::addColumn<QString>("damage");  // run in a folder that holds good.zip and good.tar.xz
    QTest::addColumn<QString>("name");
    QTest::newRow("truncated zip") << "head -c 3000 good.zip >bad" << "bad";
    // The central directory claims 400,000 bytes for the 200,000-byte member (zip -X writes no
    // extra fields, so the entry's record is 46 bytes and its name; the size lies at 24).
    QTest::newRow("zip lying about sizes")
        << "cp good.zip bad && printf '\\200\\032\\006\\000' | dd of=bad bs=1 conv=notrunc status=none "
           "seek=$(($(stat -c %s good.zip) - 22 - 56 + 24))" << "bad";
    QTest::newRow("tar.xz cut in the middle")
        << "head -c $(($(stat -c %s good.tar.xz) / 2)) good.tar.xz >bad" << "bad";
}

// A damaged archive gives what can be read, or nothing, and an export that ends.
void tst_archive_export::damaged_archives()
{
    QFETCH(QString, damage);
    QFETCH(QString, name);
    QTemporaryDir folder;
    put_file(folder.filePath("member.bin"), random_bytes(200000), 1600000000);
    QCOMPARE(run_in(folder.path(), "zip -X -q good.zip member.bin && tar -cJf good.tar.xz member.bin && " + damage),
             QString());
    const QList<lvi*> rows = enter(folder.filePath(name));
    if (!rows.isEmpty()) {
        const QString exported = export_rows(rows);
        QFile member(exported + "/member.bin");
        if (member.open(QIODevice::ReadOnly))
            QVERIFY(member.size() <= 200000);
    }
}

void tst_archive_export::damaged_members_are_marked_data()
{
    QTest::addColumn<QString>("damage");  // run in a folder that holds good.zip and good.tgz
    QTest::addColumn<bool>("listed");     // whether the listing already finds it
    QTest::addColumn<QString>("words");   // what the member's row and the export say; "" for sound
    QTest::newRow("sound zip") << "cp good.zip bad" << true << "";
    QTest::newRow("truncated zip") << "head -c 150000 good.zip >bad" << true
                                   << "The archive is damaged: member.bin ends before its size";
    QTest::newRow("tar.gz cut short") << "head -c 150000 good.tgz >bad" << true
                                      << "The archive is damaged: member.bin ends before its size";
    // A byte of the stored member's data changed: only its CRC, checked when it is read, tells.
    QTest::newRow("zip member corrupted")
        << "cp good.zip bad && printf '\\125\\252' | dd of=bad bs=1 seek=100000 conv=notrunc status=none"
        << false << "The archive is damaged: member.bin does not match its checksum";
}

// A member that cannot be read is marked in its row, its folder's and the archive's, in words
// that the tooltip, the details and the export's summary share; the export leaves it out and
// writes the rest. Damage that only a read finds marks the rows once that read is over.
void tst_archive_export::damaged_members_are_marked()
{
    QFETCH(QString, damage);
    QFETCH(bool, listed);
    QFETCH(QString, words);
    QTemporaryDir folder;
    put_file(folder.filePath("a.txt"), "sound\n", 1600000000);
    put_file(folder.filePath("sub/member.bin"), random_bytes(200000), 1600000000);
    QCOMPARE(run_in(folder.path(), "zip -X -q -0 -r good.zip a.txt sub && tar -czf good.tgz a.txt sub && " +
                                       damage),
             QString());
    const QList<lvi*> rows = enter(folder.filePath("bad"));
    QCOMPARE(rows.size(), 2);
    lvi* archive = static_cast<lvi*>(rows.first()->parent());
    lvi* sound = rows.first()->text(0) == "a.txt" ? rows.first() : rows.last();
    lvi* sub = rows.first() == sound ? rows.last() : rows.first();
    QCOMPARE(sub->damage().isEmpty(), !listed || words.isEmpty());

    const QString exported = export_rows(rows);
    QCOMPARE(QFile(exported + "/a.txt").size(), 6);
    QCOMPARE(QFileInfo::exists(exported + "/sub/member.bin"), words.isEmpty());
    QVERIFY(sound->damage().isEmpty());
    if (auto* holder = static_cast<lvi*>(archive->parent()))
        QVERIFY(holder->damage().isEmpty());
    if (words.isEmpty()) {
        QVERIFY2(warnings_.isEmpty(), qPrintable(warnings_.join("\n")));
        QVERIFY(sub->damage().isEmpty() && archive->damage().isEmpty());
        QCOMPARE(sub->data(0, Qt::ForegroundRole), sound->data(0, Qt::ForegroundRole));
        return;
    }
    QVERIFY2(warnings_.join("\n").contains("member.bin: " + words + "."), qPrintable(warnings_.join("\n")));
    for (lvi* marked : {sub, archive}) {
        QCOMPARE(marked->damage(), words);
        QCOMPARE(marked->data(0, Qt::ToolTipRole).toString(), "Damaged: " + words);
        QVERIFY(marked->data(0, Qt::ForegroundRole) != sound->data(0, Qt::ForegroundRole));
    }
    sub->setOpen(true);
    QCOMPARE(sub->childCount(), 1);
    QCOMPARE(static_cast<lvi*>(sub->child(0))->damage(), words);
    explorer_->view()->clearSelection();
    sub->setSelected(true);
    const QList<qv::row_details> details = explorer_->selected_details();
    QCOMPARE(details.size(), 1);
    QCOMPARE(details.first().damage, words);
}

// A file read out of order (as the reader of an archive inside it seeks) is copied once: when
// the copy fails on damage, the reads after it fail at once instead of decompressing again.
void tst_archive_export::a_failed_copy_is_not_made_again()
{
    QTemporaryDir folder;
    QCOMPARE(run_in(folder.path(), "seq 200000 >member.txt && tar -cJf outer.tar.xz member.txt && "
                                   "printf XXXX | dd of=outer.tar.xz bs=1 "
                                   "seek=$(($(stat -c %s outer.tar.xz) / 2)) conv=notrunc status=none"),
             QString());
    lvi* row = enter(folder.filePath("outer.tar.xz")).value(0);
    QVERIFY(row);
    const std::unique_ptr<qv::enumerator<qv::rwb>, qv::delete_destroyable> blocks(row->item().rwbs());
    QVERIFY(blocks);
    const std::unique_ptr<qv::rwb, qv::delete_destroyable> block(blocks->next());
    QVERIFY(block);
    sink_->calls.clear();
    char bytes[1000];
    // The start is sound: read in order, then once more a little behind, which makes the copy.
    QVERIFY(block->read(0, bytes, sizeof bytes));
    QVERIFY(block->read(500, bytes, 1));
    // The copy up to the last byte meets the damage.
    for (unsigned long long offset = block->size() - 1; offset > 100000; offset -= 100000)
        QVERIFY(!block->read(offset, bytes, 1));
    const QString traces = sink_->text();
    QVERIFY2(traces.count("Corrupted input data") == 1, qPrintable(traces));
}

void tst_archive_export::names_that_are_not_utf8_are_found_and_read_data()
{
    QTest::addColumn<QString>("make");  // makes the archive x.<format> from bad\xFE.txt and bad\xFF.txt
    QTest::addColumn<QString>("archive");
    QTest::newRow("tar") << "LC_ALL=C bsdtar -cf ../x.tar bad*" << "x.tar";
    QTest::newRow("cpio") << "ls bad* | LC_ALL=C bsdtar -cf ../x.cpio --format cpio -T -" << "x.cpio";
}

// Two names that differ only in bytes that are not UTF-8 are two rows under their escaped names:
// Find finds each, the jump to the path it gives selects that row, and its data is the bytes
// that bsdtar extracts for that member.
void tst_archive_export::names_that_are_not_utf8_are_found_and_read()
{
    QFETCH(QString, make);
    QFETCH(QString, archive);
    QTemporaryDir folder;
    QCOMPARE(run_in(folder.path(), "mkdir t && cd t && printf first >\"$(printf 'bad\\376.txt')\" && "
                                   "printf second >\"$(printf 'bad\\377.txt')\" && " + make + " && cd .. && "
                                   "mkdir out && bsdtar -xf " + archive + " -C out"),
             QString());
    const QString path = folder.filePath(archive);
    QVERIFY(explorer_->jump_to_path(QFile::encodeName(path).constData(), false));
    auto* row = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
    QVERIFY(row);
    search_request request;
    request.text = QStringLiteral("bad");
    request.enter_containers = true;
    const std::optional<search_result> found = explorer_->find_below(*row, request);
    QVERIFY(found);
    QStringList names;
    for (const search_match& match : found->matches) {
        names << match.name;
        QVERIFY2(explorer_->jump_to_path(match.path.toUtf8().constData(), false), qPrintable(match.path));
        auto* selected = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
        QVERIFY(selected);
        QCOMPARE(selected->text(0), match.name);
        // By its bytes: a QString path would not keep those that are not UTF-8.
        const std::string extracted = QFile::encodeName(folder.filePath("out/")).toStdString() +
                                      qv::raw_name(match.name.toStdString());
        std::ifstream file(extracted, std::ios::binary);
        QVERIFY2(file, extracted.c_str());
        const QByteArray expected = QByteArray::fromStdString(
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        QCOMPARE(data_of(*selected), expected);
    }
    names.sort();
    QCOMPARE(names, (QStringList{"bad\\xFE.txt", "bad\\xFF.txt"}));
}

// The preview reads the start of the member; the export after it reads the member from its start
// again instead of copying it into a temporary file first (which a member of this size would say
// in the log).
void tst_archive_export::an_export_after_a_preview_streams_the_member()
{
    QTemporaryDir folder;
    QCOMPARE(run_in(folder.path(), "head -c 70M /dev/zero >big.bin && printf end >>big.bin && "
                                   "tar -cf x.tar big.bin && rm big.bin && bsdtar -xf x.tar"),
             QString());
    lvi* row = enter(folder.filePath("x.tar")).value(0);
    QVERIFY(row);
    explorer_->view()->clearSelection();
    explorer_->view()->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    row->setSelected(true);
    QSignalSpy ready(explorer_, &widget_impl::preview_ready);
    QVERIFY(explorer_->start_preview(64 * 1024));
    QVERIFY(ready.wait(timeout_ms));
    QCOMPARE(ready.first().at(0).toByteArray(), QByteArray(64 * 1024, '\0'));
    sink_->calls.clear();
    const QString exported = export_rows({row});
    QVERIFY2(!sink_->text().contains("temporary file"), qPrintable(sink_->text()));
    QCOMPARE(differing_files(exported, folder.path()), QStringList());
    QCOMPARE(QFileInfo(exported + "/big.bin").size(), (70 << 20) + 3);
}

// The engine asks a plug-in for the slots of the contract that its "contract" export names.
void tst_archive_export::the_plugin_is_built_for_the_contract_of_its_header()
{
    QLibrary plugin(plugin_folder::path_of("archive.so"));
    const auto contract = reinterpret_cast<qv_contract_fn>(plugin.resolve("contract"));
    QVERIFY2(contract, qPrintable(plugin.errorString()));
    QCOMPARE(contract(), qv::contract_version);
}

QByteArray tst_archive_export::data_of(lvi& row)
{
    const std::unique_ptr<qv::enumerator<qv::rwb>, qv::delete_destroyable> blocks(row.item().rwbs());
    const std::unique_ptr<qv::rwb, qv::delete_destroyable> block(blocks ? blocks->next() : nullptr);
    if (!block)
        return "(no data)";
    QByteArray data(static_cast<qsizetype>(block->size()), Qt::Uninitialized);
    return block->read(0, data.data(), static_cast<unsigned int>(data.size())) ? data : "(read failed)";
}

QList<lvi*> tst_archive_export::enter(const QString& path)
{
    if (!explorer_->jump_to_path(QFile::encodeName(path).constData(), false))
        return {};
    auto* row = static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
    return row ? enter(row) : QList<lvi*>();
}

QList<lvi*> tst_archive_export::enter(lvi* row)
{
    explorer_->launch([this, row](cancel_token& cancel) { explorer_->enter_item(row, cancel); });
    if (!operation_ended(*explorer_))
        return {};
    static_cast<void>(QTest::qWaitFor([row] { return row->childCount() > 0; }, 2000));
    QList<lvi*> rows;
    for (int i = 0; i < row->childCount(); ++i)
        rows << static_cast<lvi*>(row->child(i));
    return rows;
}

QString tst_archive_export::export_rows(const QList<lvi*>& rows)
{
    static int count = 0;
    const QString target = work_.filePath("export-" + QString::number(++count));
    QDir().mkpath(target);
    explorer_->launch([this, rows, target](cancel_token& cancel) {
        explorer_->export_items(rows, target, cancel);
    });
    operation_ended(*explorer_);
    // The summary, shown before the dialog closed, is read and closed.
    close_message_boxes();
    return target;
}

QTEST_MAIN(tst_archive_export)
#include "tst_archive_export.moc"
