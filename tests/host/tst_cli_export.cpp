// quarvel --jump PATH [--enter] --export DIR, run as a script runs it: the real executable over
// the real local files and archive plug-ins, copied beside the test; folders and archives made
// here by the standard tools, and what lands in DIR compared byte for byte with the source or
// with what bsdtar extracts from it.
#include "app_folder.h"
#include "cli_run.h"
#include "file_tree.h"

#include <QtTest>

class tst_cli_export : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void exports_byte_exact_data();
    void exports_byte_exact();
    void existing_file_data();
    void existing_file();
    void encrypted_zip_data();
    void encrypted_zip();
    void nothing_can_be_done_data();
    void nothing_can_be_done();
    void progress_only_on_a_terminal_data();
    void progress_only_on_a_terminal();
    void runs_without_a_display();

private:
    QProcessEnvironment environment() const;
    run_result run(const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment());

    QTemporaryDir config_; // the runs' settings
    QTemporaryDir files_;  // the sources: a folder "docs", docs.zip and secret.zip
    std::optional<QTemporaryDir> out_; // the export's folder, empty for each case
    QString docs_;
};

void tst_cli_export::initTestCase()
{
    lay_out_app_folder({QUARVEL_EXECUTABLE, QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY},
                       {LOCALFS_PLUGIN, ARCHIVE_PLUGIN});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(config_.isValid());
    QVERIFY(files_.isValid());
    docs_ = files_.filePath("docs");
    // A blank and a non-ASCII letter in names, an empty file, an empty folder, and a file large
    // enough to be written in several pieces.
    QVERIFY(make_files(files_.path(),
                       "mkdir -p 'docs/sub folder/deeper' docs/empty && cd docs "
                       "&& printf alpha >a.txt && : >nothing.txt "
                       "&& printf 'béta' >'sub folder/bé.txt' "
                       "&& head -c 3000000 /dev/urandom >'sub folder/deeper/random.bin' "
                       "&& zip -qr ../docs.zip . "
                       "&& zip -qr -P 'pass word' ../secret.zip a.txt 'sub folder'"));
}

void tst_cli_export::init()
{
    out_.emplace();
    QVERIFY(out_->isValid());
}

QProcessEnvironment tst_cli_export::environment() const
{
    return quarvel_environment(config_.path());
}

run_result tst_cli_export::run(const QStringList& arguments,
                               const QProcessEnvironment& environment)
{
    return run_quarvel(arguments, files_.path(),
                       environment.isEmpty() ? this->environment() : environment);
}

void tst_cli_export::exports_byte_exact_data()
{
    QTest::addColumn<QString>("path");      // below the files
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("reference"); // how the expected tree is made in "ref"
    QTest::addColumn<QString>("summary");   // the start of standard output

    QTest::newRow("local folder, as DIR/name")
        << "docs" << false << "cp -r docs ref/" << "Exported 4 files and 4 folders";
    QTest::newRow("local folder, its contents")
        << "docs" << true << "cp -r docs/. ref/" << "Exported 4 files and 3 folders";
    QTest::newRow("local file") << "docs/a.txt" << false << "cp docs/a.txt ref/"
                                << "Exported 1 file (";
    QTest::newRow("zip, its contents")
        << "docs.zip" << true << "bsdtar -xf docs.zip -C ref" << "Exported 4 files and 3 folders";
    QTest::newRow("folder inside a zip")
        << "docs.zip/sub folder" << false << "bsdtar -xf docs.zip -C ref 'sub folder'"
        << "Exported 2 files and 2 folders";
    QTest::newRow("file inside a zip")
        << "docs.zip/sub folder/b\u00e9.txt" << false
        << "bsdtar -xf docs.zip -C ref --strip-components 1 'sub folder/b\u00e9.txt'"
        << "Exported 1 file (";
}

void tst_cli_export::exports_byte_exact()
{
    QFETCH(QString, path);
    QFETCH(bool, enter);
    QFETCH(QString, reference);
    QFETCH(QString, summary);
    QTemporaryDir ref(files_.filePath("ref-XXXXXX"));
    QVERIFY(ref.isValid());
    QVERIFY(make_files(files_.path(), "rmdir '" + ref.path() + "' && mkdir ref && " + reference
                                          + " && mv ref '" + ref.path() + "'"));

    QStringList arguments{"--jump", files_.filePath(path), "--export", out_->path()};
    if (enter)
        arguments << "--enter";
    const run_result result = run(arguments);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    QVERIFY2(result.out.startsWith(summary), qPrintable(result.out));
    QVERIFY2(result.out.contains(" to " + out_->path() + '.'), qPrintable(result.out));
    QCOMPARE(left_out_lines(result), QStringList());
    QCOMPARE(tree_of(out_->path()), tree_of(ref.path()));
}

void tst_cli_export::existing_file_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("after"); // a.txt in DIR once the export has ended

    QTest::newRow("kept and named") << false << 1 << QByteArray("older");
    QTest::newRow("replaced with --overwrite") << true << 0 << QByteArray("alpha");
}

// One file in DIR is there before the export of the zip's contents; the others are written.
void tst_cli_export::existing_file()
{
    QFETCH(bool, overwrite);
    QFETCH(int, status);
    QFETCH(QByteArray, after);
    QVERIFY(make_files(out_->path(), "printf older >a.txt"));

    QStringList arguments{"--jump", files_.filePath("docs.zip"), "--enter", "--export",
                          out_->path()};
    if (overwrite)
        arguments << "--overwrite";
    const run_result result = run(arguments);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, status);
    QFile kept(out_->filePath("a.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), after);
    QCOMPARE(left_out_lines(result),
             overwrite ? QStringList()
                       : QStringList{"quarvel: left out: a.txt: was there already and was kept"});
    QVERIFY2(QFile::exists(out_->filePath("sub folder/deeper/random.bin")),
             qPrintable(tree_of(out_->path()).join('\n')));
}

void tst_cli_export::encrypted_zip_data()
{
    QTest::addColumn<QString>("password"); // the file's text; "-" for no --password-file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("cancelled"); // the prompt that ends cancelled, if one does

    QTest::newRow("right password") << "pass word\n" << 0 << "";
    QTest::newRow("right password, no line end") << "pass word" << 0 << "";
    QTest::newRow("wrong password")
        << "word pass\n" << 1 << "Wrong password. Password for secret.zip:";
    QTest::newRow("no password file") << "-" << 1 << "Password for secret.zip:";
}

// secret.zip holds a.txt and "sub folder" with its two files, all encrypted.
void tst_cli_export::encrypted_zip()
{
    QFETCH(QString, password);
    QFETCH(int, status);
    QFETCH(QString, cancelled);
    QTemporaryDir ref(files_.filePath("ref-XXXXXX"));
    QVERIFY(ref.isValid());
    QVERIFY(make_files(ref.path(), "bsdtar -xf '" + files_.filePath("secret.zip")
                                       + "' --passphrase 'pass word'"));

    QStringList arguments{"--jump", files_.filePath("secret.zip"), "--enter", "--export",
                          out_->path()};
    if (password != "-") {
        const QString file = files_.filePath("password");
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write(password.toUtf8());
        written.close();
        arguments << "--password-file" << file;
    }
    const run_result result = run(arguments);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, status);
    const QStringList left_out = left_out_lines(result);
    QStringList notes = result.err.filter("nobody is there to answer");
    if (status == 0) {
        QCOMPARE(notes, QStringList());
        QCOMPARE(left_out, QStringList());
        QCOMPARE(tree_of(out_->path()), tree_of(ref.path()));
        return;
    }
    // The prompt that the password file cannot answer (again) is cancelled, not asked on and
    // on; the file that could not be decrypted is named with why, and no file of the archive
    // is written with bytes that are not its own.
    // The export goes on after each file that fails: every prompt is cancelled, once each.
    QVERIFY2(!notes.filter("Encrypted archive: " + cancelled + "\u201d: cancelled").isEmpty(),
             qPrintable(notes.join('\n')));
    QCOMPARE(notes.filter(": cancelled").size(), notes.size());
    QCOMPARE(notes.removeDuplicates(), 0);
    QVERIFY2(left_out.size() >= 1, qPrintable(result.err.join('\n')));
    QVERIFY2(left_out.first().contains(QRegularExpression(
                 "^quarvel: left out: (a\\.txt|sub folder/\\S+): .*password")),
             qPrintable(left_out.first()));
    const QStringList reference = tree_of(ref.path());
    for (const QString& entry : tree_of(out_->path()))
        QVERIFY2(reference.contains(entry) || entry.endsWith('/'), qPrintable(entry));
    // The password never reaches what quarvel prints.
    if (password != "-")
        QVERIFY(!(result.out + result.err.join('\n')).contains(password.trimmed()));
}

void tst_cli_export::nothing_can_be_done_data()
{
    QTest::addColumn<QStringList>("arguments"); // <files> and <out> stand for the folders
    QTest::addColumn<QString>("message");       // on standard error

    QTest::newRow("path not found")
        << QStringList{"--jump", "<files>/docs/missing.txt", "--export", "<out>"}
        << "quarvel: Path not found: ";
    QTest::newRow("export folder missing")
        << QStringList{"--jump", "<files>/docs", "--export", "<out>/missing"}
        << "is not an existing folder";
    QTest::newRow("export folder is a file")
        << QStringList{"--jump", "<files>/docs", "--export", "<files>/docs/a.txt"}
        << "is not an existing folder";
    QTest::newRow("empty folder entered")
        << QStringList{"--jump", "<files>/docs/empty", "--enter", "--export", "<out>"}
        << "quarvel: Nothing to export inside ";
    QTest::newRow("folder into itself")
        << QStringList{"--jump", "<files>/docs", "--export", "<files>/docs/sub folder"}
        << "cannot be exported into";
    QTest::newRow("password file missing")
        << QStringList{"--jump", "<files>/secret.zip", "--enter", "--export", "<out>",
                       "--password-file", "<files>/missing"}
        << "The password file ";
    QTest::newRow("--export without --jump")
        << QStringList{"--export", "<out>"} << "quarvel: --export needs --jump";
    QTest::newRow("--overwrite without --export")
        << QStringList{"--jump", "<files>/docs", "--overwrite"} << "need --export";
    QTest::newRow("--export with --print-tree")
        << QStringList{"--jump", "<files>/docs", "--export", "<out>", "--print-tree"}
        << "--export goes with";
}

void tst_cli_export::nothing_can_be_done()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    arguments.replaceInStrings("<files>", files_.path());
    arguments.replaceInStrings("<out>", out_->path());
    const QStringList source_before = tree_of(docs_);

    const run_result result = run(arguments);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 2);
    // The explorer's refusal is its summary, on standard output; the host's own on standard
    // error.
    const QString said = result.out + result.err.join('\n');
    QVERIFY2(said.contains(message), qPrintable(said));
    QCOMPARE(tree_of(out_->path()), QStringList());
    QCOMPARE(tree_of(docs_), source_before);
}

void tst_cli_export::progress_only_on_a_terminal_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::newRow("standard error is a pipe") << false;
    QTest::newRow("standard error is a terminal") << true;
}

// The progress line comes before the first file, however fast the export is.
void tst_cli_export::progress_only_on_a_terminal()
{
    QFETCH(bool, terminal);
    const QStringList arguments{"--jump", docs_, "--export", out_->path()};
    run_result result;
    if (terminal) {
        // script gives quarvel a terminal of its own and copies what it shows to its output.
        QStringList quoted;
        for (const QString& each : QStringList{quarvel_program()} + arguments)
            quoted << "'" + each + "'";
        QProcess script;
        script.setProcessEnvironment(environment());
        script.start("script", {"-qec", quoted.join(' '), "/dev/null"});
        QVERIFY(script.waitForFinished(run_ms));
        result.finished = true;
        result.exit_code = script.exitCode();
        result.err = QString::fromUtf8(script.readAllStandardOutput()).split('\n');
    } else {
        result = run(arguments);
    }
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    const QString err = result.err.join('\n');
    QCOMPARE(err.contains("Extracting "), terminal);
    // On a terminal the line is taken away again before the summary.
    if (terminal)
        QVERIFY2(err.contains("\r\x1b[KExported "), qPrintable(err));
}

// Started where no display can be had, as by cron: it never needs one.
void tst_cli_export::runs_without_a_display()
{
    QProcessEnvironment bare = environment();
    bare.remove("WAYLAND_DISPLAY");
    bare.insert("DISPLAY", ":99999");
    bare.insert("QT_QPA_PLATFORM", "xcb");
    const run_result result = run({"--jump", docs_ + "/a.txt", "--export", out_->path()}, bare);
    QVERIFY2(result.finished, qPrintable(result.err.join('\n')));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(tree_of(out_->path()), QStringList{"a.txt: " + content_of("alpha")});
}

QTEST_GUILESS_MAIN(tst_cli_export)
#include "tst_cli_export.moc"
