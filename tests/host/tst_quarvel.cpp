// The real quarvel executable, started offscreen the way a user starts it: sent into a folder
// made here through the local files plug-in, and copied into places where its explorer library
// is missing or broken.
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
    void missing_path_keeps_the_roots();
    void select_outside_every_item();
    void broken_installation_is_reported_data();
    void broken_installation_is_reported();

private:
    run_result run(const QString& program, const QStringList& arguments);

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

run_result tst_quarvel::run(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", config_.path());
    environment.insert("LC_ALL", "C.UTF-8");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);

    run_result result;
    result.finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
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
    QTest::newRow("missing path leaves the list empty") << "/missing" << "not found" << QStringList{};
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

void tst_quarvel::missing_path_keeps_the_roots()
{
    SKIP_WITHOUT_EXPLORER();
    const run_result result = run(QUARVEL_EXECUTABLE, {"--jump", folder_ + "/a", "--print-tree"});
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

QTEST_GUILESS_MAIN(tst_quarvel)
#include "tst_quarvel.moc"
