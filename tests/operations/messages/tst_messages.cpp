// What the explorer tells the user in words, through the real local files and archive plug-ins:
// why a file could not be entered, the summary after an export with its button to the folder,
// the progress dialog's counts of the whole export, and the plug-ins' texts in the user's
// language.
#include "../../plugins/archive/archive_tools.h"
#include "../../support/write_file.h"
#include "../common/modal_answerer.h"
#include "../common/real_plugins_fixture.h"
#include "qv/widget/export/export_count.h"
#include "qv/widget/export/export_progress.h"
#include "qv/widget/dialogs/plugin_texts.h"
#include "qv/widget/dialogs/ui_loader.h"
#include "threading/cancel_token.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// The export summary that is up, or null.
QMessageBox* summary_box()
{
    for (QWidget* each : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(each);
        if (box && box->isVisible() && box->objectName() == QLatin1String("export_summary"))
            return box;
    }
    return nullptr;
}

QPushButton* button_named(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* each : box.buttons()) {
        if (each->text() == text)
            return qobject_cast<QPushButton*>(each);
    }
    return nullptr;
}

} // namespace

// Receives what "Show Folder" asks the desktop to open.
class url_catcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

class tst_messages : public real_plugins_fixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enter_says_why_data();
    void enter_says_why();
    void summary_after_an_export();
    void show_folder_opens_the_folder();
    void progress_counts_data();
    void progress_counts();
    void long_names_keep_the_dialog_width();
    void count_of_a_folder_tree();
    void plugin_texts_data();
    void plugin_texts();

private:
    lvi* row_of(const QString& path);
    // Exports rows into out_ and waits for the end.
    void export_rows(const QList<lvi*>& rows);
};

void tst_messages::initTestCase()
{
    copy_plugins();
}

void tst_messages::init()
{
    start();
}

void tst_messages::cleanup()
{
    finish();
}

lvi* tst_messages::row_of(const QString& path)
{
    if (!explorer_->jump_to_path(QFile::encodeName(path).constData(), false))
        return nullptr;
    return static_cast<lvi*>(explorer_->view()->selectedItems().value(0));
}

void tst_messages::export_rows(const QList<lvi*>& rows)
{
    widget_impl* explorer = explorer_;
    explorer->launch([explorer, rows, out = out_](cancel_token& cancel) {
        explorer->export_items(rows, out, cancel);
    });
    QVERIFY(operation_ended(*explorer_));
}

void tst_messages::enter_says_why_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("make"); // the shell line that makes it in the work folder
    QTest::addColumn<QString>("told");
    QTest::newRow("no plug-in recognises it")
        << "notes.txt" << "printf 'just text\\n' > notes.txt"
        << "Quarvel: Unable to enter the item.\n\nNo plug-in recognises notes.txt as something it "
           "can open (asked: archive.so, localfs.so).";
    // A gzip header followed by bytes that are no deflate stream: the plug-in's own words say
    // what is wrong.
    QTest::newRow("damaged")
        << "damaged.tar.gz" << "printf '\\037\\213\\010\\000garbage, garbage, garbage' > damaged.tar.gz"
        << "Quarvel: Unable to enter the item.\n\ndamaged.tar.gz could not be opened.\n\nThe "
           "plug-ins said:\narchive: ";
}

// Each warning names the item and says why, in the box the user sees.
void tst_messages::enter_says_why()
{
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QString, told);
    QCOMPARE(run_in(dir_->path(), make), QString());
    lvi* row = row_of(dir_->filePath(name));
    QVERIFY(row);
    modal_answerer answerer;
    answerer.press_in_message_box();
    emit explorer_->view()->itemDoubleClicked(row, 0);
    QVERIFY(operation_ended(*explorer_));
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), 10000);
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(answerer.seen[0].startsWith(told), qPrintable(answerer.seen[0]));
    QCOMPARE(row->childCount(), 0);
}

// Files, folders and bytes written, the files kept at the user's answer, and where.
void tst_messages::summary_after_an_export()
{
    const QString in = dir_->filePath("in");
    write_file(in + "/a.txt", QByteArray(1536, 'a'));
    write_file(in + "/sub/b.txt", "bb");
    write_file(in + "/sub/deeper/c.txt", "c");
    write_file(out_ + "/in/a.txt", "kept");
    lvi* row = row_of(in);
    QVERIFY(row);
    modal_answerer answerer;
    answerer.press_in_message_box(QStringLiteral("&Skip"));
    answerer.press_in_message_box();
    export_rows({row});
    QTRY_VERIFY_WITH_TIMEOUT(answerer.finished(), timeout_ms);
    QCOMPARE(answerer.seen.value(1),
             "Quarvel: Exported 2 files and 3 folders (3 bytes) to " + out_
                 + ".\n\n1 file was there already and was kept as it was.");
    QVERIFY(!summary_box());
}

// The button leaves the box up and asks the desktop to show the folder; Escape closes the box.
void tst_messages::show_folder_opens_the_folder()
{
    write_file(dir_->filePath("one.txt"), "1");
    lvi* row = row_of(dir_->filePath("one.txt"));
    QVERIFY(row);
    url_catcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    export_rows({row});
    QTRY_VERIFY_WITH_TIMEOUT(summary_box(), timeout_ms);
    QMessageBox* box = summary_box();
    QCOMPARE(box->text(), "Exported 1 file (1 byte) to " + out_ + ".");
    // It does not hold the window: the tree takes input while it is up.
    QVERIFY(!QApplication::activeModalWidget());
    QPushButton* show = button_named(*box, QStringLiteral("Show &Folder"));
    QVERIFY(show);
    show->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(out_)});
    QVERIFY(box->isVisible());
    // Escape closes it, as the window's close does.
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(!summary_box());
}

void tst_messages::progress_counts_data()
{
    QTest::addColumn<QString>("language"); // "de" for German; empty for the program's English
    QTest::addColumn<int>("files");        // in the whole export; -1 where the total is unknown
    QTest::addColumn<int>("bytes");        // of the whole export
    QTest::addColumn<int>("done");         // files of 1 KiB written so far
    QTest::addColumn<QString>("counts");
    QTest::addColumn<int>("bar"); // the value out of 1000; -1 for the busy bar
    QTest::newRow("total known") << "" << 5 << 2560 << 2 << "2 of 5 files, 2.0 KiB of 2.5 KiB"
                                 << 800;
    QTest::newRow("total unknown") << "" << -1 << 0 << 2 << "Written so far: 2 files, 2.0 KiB"
                                   << -1;
    QTest::newRow("none of one") << "" << 1 << 1024 << 0 << "0 of 1 file, 0 bytes of 1.0 KiB"
                                 << 0;
    QTest::newRow("one written, total unknown")
        << "" << -1 << 0 << 1 << "Written so far: 1 file, 1.0 KiB" << -1;
    QTest::newRow("German, none of one")
        << "de" << 1 << 1024 << 0 << "0 von 1 Datei, 0 Bytes von 1,0 KiB" << 0;
    QTest::newRow("German, total known")
        << "de" << 5 << 2560 << 2 << "2 von 5 Dateien, 2,0 KiB von 2,5 KiB" << 800;
    QTest::newRow("German, one written, total unknown")
        << "de" << -1 << 0 << 1 << "Bisher geschrieben: 1 Datei, 1,0 KiB" << -1;
}

// "12 of 345 files, 1.2 GiB of 3.4 GiB" with a bar of the whole export where the total is known;
// what is done so far where it is not. The noun follows the count in either language.
void tst_messages::progress_counts()
{
    QFETCH(QString, language);
    QFETCH(int, files);
    QFETCH(int, bytes);
    QFETCH(int, done);
    QFETCH(QString, counts);
    QFETCH(int, bar);
    QTranslator german;
    const QLocale previous;
    if (language == QLatin1String("de")) {
        QVERIFY(german.load(QCoreApplication::applicationDirPath()
                            + "/translations/qv_widget_de.qm"));
        QCoreApplication::installTranslator(&german);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    const auto restore = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&german);
        QLocale::setDefault(previous);
    });
    progr* dialog = explorer_->progress_dialog();
    std::optional<export_tally> total;
    if (files >= 0)
        total = export_tally{static_cast<std::uint64_t>(files), 1,
                             static_cast<std::uint64_t>(bytes), 0};
    export_progress progress(dialog, total);
    for (int i = 0; i < done; ++i)
        progress.file_done(1024);
    progress.item(QStringLiteral("c.txt")); // the first report is never held back
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("counts"));
    QVERIFY(label);
    QTRY_COMPARE(label->text(), counts);
    if (language.isEmpty())
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("activity"))->text(),
                 QString("Extracting c.txt..."));
    auto* progress_bar = dialog->findChild<QProgressBar*>();
    QCOMPARE(progress_bar->maximum() == 0 ? -1 : progress_bar->value(), bar);
}

// A long name is cut short in the middle: the dialog keeps its width for every file.
void tst_messages::long_names_keep_the_dialog_width()
{
    progr* dialog = explorer_->progress_dialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const int width = dialog->width();
    const QString name = QString(300, QLatin1Char('n')) + QStringLiteral(".txt");
    dialog->show_progress("Extracting " + name + "...", QStringLiteral("1 of 2 files"), 1, 2);
    QCoreApplication::processEvents();
    const QString shown = dialog->findChild<QLabel*>(QStringLiteral("activity"))->text();
    QVERIFY2(shown.contains(QChar(0x2026)) && shown.endsWith(".txt..."), qPrintable(shown));
    QCOMPARE(dialog->width(), width);
    dialog->post_close_request();
    QTRY_VERIFY(!dialog->isVisible());
}

// What the export will write, counted from the listings alone, agrees with what is there.
void tst_messages::count_of_a_folder_tree()
{
    const QString in = dir_->filePath("in");
    write_file(in + "/a.bin", QByteArray(5000, 'a'));
    write_file(in + "/sub/b.bin", QByteArray(300, 'b'));
    QVERIFY(QDir().mkpath(in + "/sub/empty"));
    lvi* row = row_of(in);
    QVERIFY(row);
    const cancel_token cancel;
    const std::optional<export_tally> total = count_export({&row->item()}, cancel);
    QVERIFY(total);
    QCOMPARE(total->files, 2u);
    QCOMPARE(total->folders, 3u);
    QCOMPARE(total->bytes, 5300u);
}

void tst_messages::plugin_texts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind"); // an item "name", a "question" or a "damage"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unallocated, English")
        << "en" << "name" << "Unallocated 0-2047 (1 MiB)" << "Unallocated 0-2047 (1 MiB)";
    QTest::newRow("unallocated, German")
        << "de" << "name" << "Unallocated 0-2047 (1.5 MiB)" << "Nicht zugeordnet 0-2047 (1,5 MiB)";
    QTest::newRow("partition without a type, German")
        << "de" << "name" << "3 partition (64 MiB)" << "3 Partition (64 MiB)";
    QTest::newRow("any other name stays") << "de" << "name" << "Unallocated.txt"
                                          << "Unallocated.txt";
    QTest::newRow("a % in a name stays") << "de" << "name" << "Unallocated 1-2 (%2 B)"
                                         << "Nicht zugeordnet 1-2 (%2 B)";
    QTest::newRow("password caption, German")
        << "de" << "question" << "Encrypted archive" << "Verschlüsseltes Archiv";
    QTest::newRow("wrong password, German")
        << "de" << "question" << "Wrong password. Password for x.zip:"
        << "Falsches Passwort. Passwort für x.zip:";
    QTest::newRow("password, German")
        << "de" << "question" << "Password for x.zip:" << "Passwort für x.zip:";
    QTest::newRow("cut member, German")
        << "de" << "damage" << "The archive is damaged: a %1.bin ends before its size"
        << "Das Archiv ist beschädigt: a %1.bin bricht vor seinem Ende ab";
    QTest::newRow("checksum, German")
        << "de" << "damage" << "The archive is damaged: x does not match its checksum"
        << "Das Archiv ist beschädigt: x stimmt nicht mit seiner Prüfsumme überein";
    QTest::newRow("unknown damage stays") << "de" << "damage" << "The image is damaged at 512"
                                          << "The image is damaged at 512";
}

// The plug-ins' texts, which they give in English only, reach the user in the user's language;
// the parts that vary stay as they were.
void tst_messages::plugin_texts()
{
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QTranslator german;
    const QLocale previous;
    if (language == QLatin1String("de")) {
        QVERIFY(german.load(QCoreApplication::applicationDirPath()
                            + "/translations/qv_widget_de.qm"));
        QCoreApplication::installTranslator(&german);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    const QString result = kind == "name"       ? shown_item_name(text)
                           : kind == "question" ? shown_question_text(text)
                                                : shown_damage_text(text);
    QCoreApplication::removeTranslator(&german);
    QLocale::setDefault(previous);
    QCOMPARE(result, shown);
}

QTEST_MAIN(tst_messages)
#include "tst_messages.moc"
