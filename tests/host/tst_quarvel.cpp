// The real quarvel executable, started offscreen the way a user starts it: sent into a folder
// made here through the local files plug-in with the paths people type, without a display, in
// German, and copied into places where its explorer library is missing or broken.
#include <QtTest>

namespace {

struct run_result {
    bool finished = false;
    int exit_code = -1;
    QStringList out; // the lines of standard output
    QString err;
};

// The fields of the --print-tree lines that start with kind ("row", "selected", "jump", ...).
QList<QStringList> lines_of(const run_result& result, const QString& kind)
{
    QList<QStringList> found;
    for (const QString& line : result.out) {
        QStringList fields = line.split('\t');
        if (fields.takeFirst() == kind)
            found << fields;
    }
    return found;
}

QStringList row_names(const run_result& result)
{
    QStringList names;
    for (const QStringList& fields : lines_of(result, "row"))
        names << fields.value(0);
    return names;
}

void write_file(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

// The explorer library and the local files plug-in are built by other targets; until they are
// part of the build the cases that need them cannot run.
#define SKIP_WITHOUT_EXPLORER()                                                                    \
    if (!HAVE_EXPLORER)                                                                            \
    QSKIP("libqv_widget.so or the local files plug-in is not part of this build")

class tst_quarvel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void jump_selects_the_row_data();
    void jump_selects_the_row();
    void jump_with_enter_shows_contents_data();
    void jump_with_enter_shows_contents();
    void missing_path_keeps_the_roots_data();
    void missing_path_keeps_the_roots();
    void select_outside_every_item();
    void broken_installation_is_reported_data();
    void broken_installation_is_reported();
    void typed_paths_are_cleaned_data();
    void typed_paths_are_cleaned();
    void file_arguments_data();
    void file_arguments();
    void works_without_a_display_data();
    void works_without_a_display();
    void print_tree_escapes_names();
    void print_tree_answers_no_dialog_data();
    void print_tree_answers_no_dialog();
    void german_texts_data();
    void german_texts();
    void count_texts_data();
    void count_texts();

private:
    // The environment of a run: offscreen, settings in config_, the C locale.
    QProcessEnvironment environment() const;
    run_result run(const QString& program, const QStringList& arguments);
    run_result run(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QString& folder = QString());

    QTemporaryDir config_; // where the runs keep their settings
    QTemporaryDir files_;
    QString folder_; // a folder with a file and a one-file sub-folder, under an awkward name
};

void tst_quarvel::initTestCase()
{
    QVERIFY(config_.isValid());
    QVERIFY(files_.isValid());
    // Blanks, non-ASCII letters and regular-expression characters must all reach the explorer
    // as they are.
    folder_ = files_.path() + QString::fromUtf8("/\xc3\x9cn\xc3\xaf c\xc3\xb6" "d\xc3\xa9 [x] (1)");
    QVERIFY(QDir().mkpath(folder_ + "/sub"));
    write_file(folder_ + "/a.txt", "alpha");
    write_file(folder_ + "/sub/b.txt", "beta");
}

QProcessEnvironment tst_quarvel::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", config_.path());
    environment.insert("LC_ALL", "C.UTF-8");
    return environment;
}

run_result tst_quarvel::run(const QString& program, const QStringList& arguments)
{
    return run(program, arguments, environment());
}

// folder is the working folder; without one, the test's own.
run_result tst_quarvel::run(const QString& program, const QStringList& arguments,
                            const QProcessEnvironment& environment, const QString& folder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);

    run_result result;
    // Far more than a run takes even in a sanitizer build on a slow machine, and far less than a
    // run that waits for someone to close a dialog.
    result.finished = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit;
    if (!result.finished)
        process.kill();
    result.exit_code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void tst_quarvel::jump_selects_the_row_data()
{
    QTest::addColumn<QString>("relative");

    QTest::newRow("folder") << "";
    QTest::newRow("file") << "/a.txt";
    QTest::newRow("file in a sub-folder") << "/sub/b.txt";
}

void tst_quarvel::jump_selects_the_row()
{
    SKIP_WITHOUT_EXPLORER();
    QFETCH(QString, relative);
    const QString path = folder_ + relative;

    const run_result result = run(QUARVEL_EXECUTABLE, {"--jump", path, "--verbose", "--print-tree"});
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(lines_of(result, "jump"), QList<QStringList>{{"found"}});

    // The selected row, named from the plug-in's root down, ends with the path's own names.
    const QList<QStringList> selected = lines_of(result, "selected");
    QCOMPARE(selected.size(), 1);
    const QStringList names = path.split('/', Qt::SkipEmptyParts);
    QVERIFY2(selected[0].size() > names.size(), qPrintable(selected[0].join('/')));
    QCOMPARE(selected[0].mid(selected[0].size() - names.size()), names);

    // --verbose copies the explorer's own trace of the request to standard error.
    QVERIFY2(result.err.contains("widget_impl::jump_to_path: " + path + '\n'), qPrintable(result.err));
}

void tst_quarvel::jump_with_enter_shows_contents_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("folder") << "" << "found" << QStringList{"a.txt", "sub"};
    QTest::newRow("folder with one entry") << "/sub" << "found" << QStringList{"b.txt"};
}

void tst_quarvel::jump_with_enter_shows_contents()
{
    SKIP_WITHOUT_EXPLORER();
    QFETCH(QString, relative);
    QFETCH(QString, outcome);
    QFETCH(QStringList, rows);

    const run_result result =
        run(QUARVEL_EXECUTABLE, {"--jump", folder_ + relative, "--enter", "--print-tree"});
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(lines_of(result, "jump"), QList<QStringList>{{outcome}});
    // The order of the rows is the explorer's sorting, which its own tests cover.
    QStringList shown = row_names(result);
    shown.sort();
    QCOMPARE(shown, rows);
}

void tst_quarvel::missing_path_keeps_the_roots_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("jump") << QStringList{};
    QTest::newRow("jump with enter") << QStringList{"--enter"};
}

void tst_quarvel::missing_path_keeps_the_roots()
{
    SKIP_WITHOUT_EXPLORER();
    QFETCH(QStringList, options);
    const run_result result =
        run(QUARVEL_EXECUTABLE, QStringList{"--jump", folder_ + "/a", "--print-tree"} + options);
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 0);
    // "a" is only the start of "a.txt": it names nothing.
    QCOMPARE(lines_of(result, "jump"), QList<QStringList>{{"not found"}});
    QVERIFY(!row_names(result).isEmpty());
}

void tst_quarvel::select_outside_every_item()
{
    SKIP_WITHOUT_EXPLORER();
    const run_result result =
        run(QUARVEL_EXECUTABLE, {"--select", "0xffffffff:0xffffffffffffffff", "--print-tree"});
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(lines_of(result, "select"), QList<QStringList>{{"nothing"}});
    QVERIFY(lines_of(result, "selected").isEmpty());
}

void tst_quarvel::broken_installation_is_reported_data()
{
    QTest::addColumn<QString>("library"); // put in the place of libqv_widget.so; empty for none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("trace_lines"); // copies of the stand-in's trace line on standard error

    QTest::newRow("library missing") << "" << QStringList{} << "libqv_widget.so is missing" << 0;
    QTest::newRow("no create_widget") << FIXTURE_NO_ENTRY << QStringList{} << "has no create_widget"
                                      << 0;
    QTest::newRow("create_widget fails") << FIXTURE_NULL_WIDGET << QStringList{}
                                         << "create_widget failed" << 1;
    QTest::newRow("create_widget fails, verbose") << FIXTURE_NULL_WIDGET << QStringList{"--verbose"}
                                                  << "create_widget failed" << 1;
}

void tst_quarvel::broken_installation_is_reported()
{
    QFETCH(QString, library);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(int, trace_lines);

    // The executable alone in a folder of its own, with at most the stand-in library beside it.
    QTemporaryDir place;
    QVERIFY(place.isValid());
    const QString program = place.filePath("quarvel");
    QVERIFY(QFile::copy(QUARVEL_EXECUTABLE, program));
    if (!library.isEmpty())
        QVERIFY(QFile::copy(library, place.filePath("libqv_widget.so")));

    const run_result result = run(program, arguments);
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 1);
    QVERIFY2(result.err.contains("quarvel: ") && result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.err.count("fixture: no explorer here\n"), trace_lines);
    QVERIFY(result.out.isEmpty());
}

void tst_quarvel::typed_paths_are_cleaned_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("relative"); // the path the row should have, below folder_

    QTest::newRow("dot") << "." << "";
    QTest::newRow("relative file") << "a.txt" << "/a.txt";
    QTest::newRow("dot dot") << "sub/.." << "";
    QTest::newRow("dot dot then a file") << "sub/../a.txt" << "/a.txt";
    QTest::newRow("doubled slash and dot") << ".//sub/./b.txt" << "/sub/b.txt";
    QTest::newRow("trailing slash") << "sub/" << "/sub";
    QTest::newRow("home") << "~/sub" << "/sub"; // HOME is folder_
    QTest::newRow("absolute, untidy") << "<folder>//sub/../sub/" << "/sub";
}

void tst_quarvel::typed_paths_are_cleaned()
{
    SKIP_WITHOUT_EXPLORER();
    QFETCH(QString, typed);
    QFETCH(QString, relative);

    QProcessEnvironment changed = environment();
    changed.insert("HOME", folder_);
    typed.replace("<folder>", folder_);
    const run_result result =
        run(QUARVEL_EXECUTABLE, {"--jump", typed, "--print-tree"}, changed, folder_);
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(lines_of(result, "jump"), QList<QStringList>{{"found"}});
    const QStringList names = (folder_ + relative).split('/', Qt::SkipEmptyParts);
    const QList<QStringList> selected = lines_of(result, "selected");
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0].mid(selected[0].size() - names.size()), names);
}

void tst_quarvel::file_arguments_data()
{
    QTest::addColumn<QStringList>("files"); // relative to folder_'s parent
    QTest::addColumn<QString>("selected");  // the last name of the selected row, if one is
    QTest::addColumn<bool>("entered");      // whether the roots gave way to a file's contents

    const QString name = QFileInfo(folder_).fileName();
    QTest::newRow("a folder is selected") << QStringList{name + "/sub"} << "sub" << false;
    QTest::newRow("a file is entered") << QStringList{name + "/a.txt"} << "" << true;
    QTest::newRow("each in turn, the last shown")
        << QStringList{name + "/sub/b.txt", name} << name << false;
}

void tst_quarvel::file_arguments()
{
    SKIP_WITHOUT_EXPLORER();
    QFETCH(QStringList, files);
    QFETCH(QString, selected);
    QFETCH(bool, entered);

    const run_result result = run(QUARVEL_EXECUTABLE, files + QStringList{"--print-tree"},
                                  environment(), files_.path());
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(lines_of(result, "jump"), QList<QStringList>(files.size(), {"found"}));
    const QList<QStringList> rows_selected = lines_of(result, "selected");
    QCOMPARE(rows_selected.isEmpty(), selected.isEmpty());
    if (!selected.isEmpty())
        QCOMPARE(rows_selected[0].last(), selected);
    // The local files plug-in's root row is "/"; entering a file replaces it by its contents.
    QCOMPARE(!row_names(result).contains("/"), entered);
}

void tst_quarvel::works_without_a_display_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output"); // a line of standard output

    QTest::newRow("help")
        << QStringList{"--help"}
        << "  --jump <PATH>            Open the tree along PATH and select its row.";
    QTest::newRow("version") << QStringList{"--version"} << "quarvel " QUARVEL_VERSION;
    QTest::newRow("print-tree") << QStringList{"--jump", "/", "--print-tree"} << "jump\tfound";
}

void tst_quarvel::works_without_a_display()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    if (arguments.contains("--print-tree"))
        SKIP_WITHOUT_EXPLORER();

    QProcessEnvironment bare = environment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        bare.remove(name);
    const run_result result = run(QUARVEL_EXECUTABLE, arguments, bare);
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 0);
    QVERIFY2(result.out.contains(output), qPrintable(result.out.join('\n')));
}

void tst_quarvel::print_tree_escapes_names()
{
    SKIP_WITHOUT_EXPLORER();
    QTemporaryDir odd;
    QVERIFY(odd.isValid());
    const QStringList names{"tab\there", "line\nend", "back\\slash", "bell\x07"};
    for (const QString& name : names)
        write_file(odd.filePath(name), "x");

    const run_result result =
        run(QUARVEL_EXECUTABLE, {"--jump", odd.path(), "--enter", "--print-tree"});
    QVERIFY2(result.finished, qPrintable(result.err));
    // One line per row, each with the three columns.
    const QList<QStringList> rows = lines_of(result, "row");
    QCOMPARE(rows.size(), names.size());
    for (const QStringList& fields : rows)
        QCOMPARE(fields.size(), 3);
    QStringList shown = row_names(result);
    shown.sort();
    QCOMPARE(shown, (QStringList{"back\\\\slash", "bell\\x07", "line\\nend", "tab\\there"}));
}

void tst_quarvel::print_tree_answers_no_dialog_data()
{
    QTest::addColumn<QString>("making");   // shell commands that make the files
    QTest::addColumn<QString>("relative"); // the path to jump into, under the files
    QTest::addColumn<QString>("question"); // what the note on standard error names
    QTest::addColumn<QString>("answer");

    QTest::newRow("split image without its middle piece")
        << "mkfs.vfat -C disk.img 300 >/dev/null && split -b 100k -d -a 3 --numeric-suffixes=1 "
           "disk.img img. && rm disk.img img.002"
        << "/img.001" << "Browse (img.002)" << "cancelled";
    QTest::newRow("zip inside an encrypted zip")
        << "echo hello >a.txt && zip -q inner.zip a.txt && zip -q -P secret outer.zip inner.zip"
        << "/outer.zip/inner.zip" << "Encrypted archive: Password for outer.zip:" << "cancelled";
    QTest::newRow("zip inside an encrypted 7z")
        << "echo hello >a.txt && zip -q inner.zip a.txt && 7zz a -bd -bso0 -psecret outer.7z inner.zip"
        << "/outer.7z/inner.zip" << "Encrypted archive: Password for outer.7z:" << "cancelled";
}

// Nobody is there to answer a dialog: each question gets its default answer at once, standard
// error names it, and standard output holds the outcome and the tree alone.
void tst_quarvel::print_tree_answers_no_dialog()
{
    SKIP_WITHOUT_EXPLORER();
    QFETCH(QString, making);
    QFETCH(QString, relative);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QTemporaryDir files;
    QVERIFY(files.isValid());
    QProcess maker;
    maker.setWorkingDirectory(files.path());
    maker.start("bash", {"-c", making});
    QVERIFY(maker.waitForFinished());
    QVERIFY2(maker.exitCode() == 0, maker.readAllStandardError().constData());

    const run_result result =
        run(QUARVEL_EXECUTABLE, {"--jump", files.path() + relative, "--enter", "--print-tree"});
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(lines_of(result, "jump"), QList<QStringList>{{"found"}});
    QVERIFY(!row_names(result).isEmpty());
    for (const QString& line : result.out)
        QVERIFY2(QStringList({"jump", "row"}).contains(line.section('\t', 0, 0)), qPrintable(line));
    const QStringList notes = result.err.split('\n').filter("nobody is there to answer");
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.first().startsWith("quarvel: "), qPrintable(notes.first()));
    QVERIFY2(notes.first().contains(question), qPrintable(notes.first()));
    QVERIFY2(notes.first().endsWith(": " + answer), qPrintable(notes.first()));
}

void tst_quarvel::german_texts_data()
{
    QTest::addColumn<QString>("library"); // put in the place of libqv_widget.so; empty for none
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");     // on standard output or error

    QTest::newRow("help") << "-" << QStringList{"--help"}
                          << "Durchsucht Speicherobjekte mit dem Quarvel-Explorer.";
    QTest::newRow("help, Qt's own words") << "-" << QStringList{"--help"} << "Optionen:";
    QTest::newRow("mistake") << "-" << QStringList{"--enter"} << "quarvel: --enter braucht --jump.";
    QTest::newRow("broken installation") << "" << QStringList{} << "Die Explorer-Bibliothek";
    QTest::newRow("storage space") << "-" << QStringList{"--help"}
                                   << "<BEREICH:OFFSET>";
}

void tst_quarvel::german_texts()
{
    QFETCH(QString, library);
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);

    // "-" runs the real application; otherwise the executable alone with its translations.
    QString program = QUARVEL_EXECUTABLE;
    QTemporaryDir place;
    if (library != "-") {
        QVERIFY(place.isValid());
        program = place.filePath("quarvel");
        QVERIFY(QFile::copy(QUARVEL_EXECUTABLE, program));
        const QString translations = QFileInfo(QUARVEL_EXECUTABLE).path() + "/translations";
        QVERIFY(QDir().mkdir(place.filePath("translations")));
        QVERIFY(QFile::copy(translations + "/quarvel_de.qm",
                            place.filePath("translations/quarvel_de.qm")));
    }

    // The locale comes from LANG alone, as on a German desktop; no generated locale is needed.
    QProcessEnvironment german = environment();
    german.remove("LC_ALL");
    german.remove("LC_MESSAGES");
    german.remove("LANGUAGE");
    german.insert("LANG", "de_DE.UTF-8");
    const run_result result = run(program, arguments, german);
    QVERIFY2(result.finished, qPrintable(result.err));
    const QString all = result.out.join('\n') + '\n' + result.err;
    QVERIFY2(all.contains(text), qPrintable(all));
}

// The export's summary counts in the words of the language, singular and plural: German from
// its own file, English from the plural forms loaded for every language without a file.
void tst_quarvel::count_texts_data()
{
    QTest::addColumn<QString>("language"); // LANG; empty for the C locale
    QTest::addColumn<int>("files");        // in the exported folder
    QTest::addColumn<QString>("text");     // how the summary starts

    QTest::newRow("English, none") << "" << 0 << "Exported 0 files and 1 folder (";
    QTest::newRow("English, one") << "" << 1 << "Exported 1 file and 1 folder (";
    QTest::newRow("English, two") << "" << 2 << "Exported 2 files and 1 folder (";
    QTest::newRow("German, none") << "de_DE.UTF-8" << 0 << "0 Dateien und 1 Ordner (";
    QTest::newRow("German, one") << "de_DE.UTF-8" << 1 << "1 Datei und 1 Ordner (";
    QTest::newRow("German, two") << "de_DE.UTF-8" << 2 << "2 Dateien und 1 Ordner (";
    QTest::newRow("French, one") << "fr_FR.UTF-8" << 1 << "Exported 1 file and 1 folder (";
}

void tst_quarvel::count_texts()
{
    QFETCH(QString, language);
    QFETCH(int, files);
    QFETCH(QString, text);

    QTemporaryDir place;
    QVERIFY(place.isValid());
    const QString source = place.filePath("source");
    QVERIFY(QDir().mkpath(source));
    QVERIFY(QDir().mkpath(place.filePath("out")));
    for (int i = 0; i < files; ++i)
        write_file(source + QString("/%1.txt").arg(i), "x");

    QProcessEnvironment run_environment = environment();
    if (!language.isEmpty()) {
        run_environment.remove("LC_ALL");
        run_environment.remove("LC_MESSAGES");
        run_environment.remove("LANGUAGE");
        run_environment.insert("LANG", language);
    }
    const run_result result = run(QUARVEL_EXECUTABLE,
                                  {"--jump", source, "--export", place.filePath("out")},
                                  run_environment);
    QVERIFY2(result.finished, qPrintable(result.err));
    QCOMPARE(result.exit_code, 0);
    QVERIFY2(!result.out.isEmpty() && result.out.first().startsWith(text),
             qPrintable(result.out.join('\n') + '\n' + result.err));
}

QTEST_GUILESS_MAIN(tst_quarvel)
#include "tst_quarvel.moc"
