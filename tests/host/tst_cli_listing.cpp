// quarvel --print-tree --recursive PATH as a script reads it: every row below PATH on a line of
// its own, names and sizes as find and bsdtar list them, the times, mode, owner and inode as stat
// tells them. The real executable over the real local files and archive plug-ins; sources made
// here by the standard tools.
#include "app_folder.h"
#include "cli_run.h"

#include <QSet>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The fields of the listing's lines (see --help).
enum field { path_field = 1, kind_field, size_field, modified_field, accessed_field,
             changed_field, created_field, mode_field, user_field, group_field, number_field,
             sequence_field, state_field, target_field, field_count };

// A name as the listing writes it: the characters a line or a field would split at, escaped.
QString escaped(QString name)
{
    return name.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n");
}

// "path\tkind\tsize" for each row, the size for files only.
QSet<QString> names_and_sizes(const QStringList& entry_lines)
{
    QSet<QString> rows;
    for (const QString& line : entry_lines) {
        const QStringList fields = line.split('\t');
        const bool folder = fields.value(kind_field) == "folder";
        rows << fields.value(path_field) + '\t' + fields.value(kind_field) + '\t'
                    + (folder ? QString() : fields.value(size_field));
    }
    return rows;
}

// The same of what find lists below folder.
QSet<QString> found_by_find(const QString& folder)
{
    QProcess find;
    find.start("find", {folder, "-mindepth", "1", "-printf", "%P\\0%y\\0%s\\0"});
    if (!find.waitForFinished(run_ms))
        return {};
    const QList<QByteArray> fields = find.readAllStandardOutput().split('\0');
    QSet<QString> rows;
    for (qsizetype i = 0; i + 2 < fields.size(); i += 3) {
        const bool folder = fields[i + 1] == "d";
        rows << escaped(QString::fromUtf8(fields[i])) + '\t' + (folder ? "folder" : "file") + '\t'
                    + (folder ? QString() : QString::fromUtf8(fields[i + 2]));
    }
    return rows;
}

// The same of what bsdtar -tv lists in archive, whose names hold no space: its fifth field is
// the size, the last the name (a folder's with "/").
QSet<QString> listed_by_bsdtar(const QString& archive)
{
    QProcess bsdtar;
    bsdtar.start("bsdtar", {"-tvf", archive});
    if (!bsdtar.waitForFinished(run_ms))
        return {};
    QSet<QString> rows;
    for (const QString& line : QString::fromUtf8(bsdtar.readAllStandardOutput())
                                   .split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        QString name = words.last();
        const bool folder = name.endsWith('/');
        if (folder)
            name.chop(1);
        rows << name + '\t' + (folder ? "folder" : "file") + '\t'
                    + (folder ? QString() : words.value(4));
    }
    return rows;
}

// What stat says of path, with TZ=UTC: the fields of its listing line from the kind on ("-"
// for an unknown birth becomes an empty field).
QStringList stat_fields(const QString& path)
{
    QProcess stat;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", "UTC");
    stat.setProcessEnvironment(environment);
    stat.start("stat", {"--printf", "%F\\t%s\\t%y\\t%x\\t%z\\t%w\\t%A\\t%u\\t%g\\t%i\\t%N", path});
    if (!stat.waitForFinished(run_ms))
        return {};
    QStringList fields = QString::fromUtf8(stat.readAllStandardOutput()).split('\t');
    fields[0] = fields[0] == "directory" ? "folder" : "file";
    for (int i = 2; i <= 5; ++i) {
        // "2020-01-02 03:04:05.123456789 +0000" as "2020-01-02T03:04:05.123456789Z"
        fields[i] = fields[i] == "-" ? QString() : fields[i].left(29).replace(' ', 'T') + 'Z';
    }
    return fields;
}

} // namespace

class tst_cli_listing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rows_are_those_the_tools_list_data();
    void rows_are_those_the_tools_list();
    void attributes_are_those_stat_tells();
    void the_tree_keeps_its_fields_whatever_columns_show();
    void mistakes_are_refused_data();
    void mistakes_are_refused();

private:
    bool make(const QString& commands) { return make_files(work_->path(), commands); }
    QString work(const QString& path) const { return work_->filePath(path); }
    run_result run(const QStringList& arguments)
    {
        return run_quarvel(arguments, work_->path(), quarvel_environment(config_.path()));
    }
    // The lines of --print-tree --recursive path; empty when the run failed or found nothing.
    QStringList entry_lines(const QString& path);

    QTemporaryDir config_;
    std::optional<QTemporaryDir> work_;
};

void tst_cli_listing::initTestCase()
{
    lay_out_app_folder({QUARVEL_EXECUTABLE, QV_WIDGET_LIBRARY, QV_BASELIB_LIBRARY},
                       {LOCALFS_PLUGIN, ARCHIVE_PLUGIN});
    QVERIFY(config_.isValid());
}

void tst_cli_listing::init()
{
    work_.emplace();
    QVERIFY(work_->isValid());
}

QStringList tst_cli_listing::entry_lines(const QString& path)
{
    const run_result result = run({"--print-tree", "--recursive", path});
    if (!result.finished || result.exit_code != 0)
        return {};
    QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    if (lines.value(0) != "jump\tfound")
        return {};
    lines.removeFirst();
    return lines;
}

void tst_cli_listing::rows_are_those_the_tools_list_data()
{
    QTest::addColumn<QString>("listed"); // below the case's folder
    QTest::addColumn<bool>("archive");
    QTest::newRow("folder") << "src" << false;
    QTest::newRow("zip") << "src.zip" << true;
    QTest::newRow("tar.gz") << "src.tar.gz" << true;
}

// A name with a tab or a line break stays on its line, escaped; the zip and the tar hold the
// plain names only, as bsdtar's listing would split at a space or a line break.
void tst_cli_listing::rows_are_those_the_tools_list()
{
    QFETCH(QString, listed);
    QFETCH(bool, archive);
    QVERIFY(make("mkdir -p src/docs/deeper src/empty; printf hello > src/a.txt;"
                 "head -c 70000 /dev/urandom > src/docs/b.bin; : > src/docs/deeper/zero;"
                 "printf 12 > src/docs/deeper/c.txt;"
                 "(cd src && zip -qr ../src.zip . && bsdtar -czf ../src.tar.gz --format pax"
                 " a.txt docs empty);"
                 "printf 123 > \"src/tab$(printf '\\t')name\"; printf 1 > \"src/line$(printf"
                 " '\\nx')\"; printf 12 > 'src/back\\slash'"));
    const QStringList lines = entry_lines(work(listed));
    const QSet<QString> expected =
        archive ? listed_by_bsdtar(work(listed)) : found_by_find(work("src"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(lines.size(), expected.size());
    QCOMPARE(names_and_sizes(lines), expected);
    for (const QString& line : lines)
        QVERIFY2(line.startsWith("entry\t") && line.count('\t') == field_count - 1,
                 qPrintable(line));
    // Depth-first: each folder right before the rows inside it.
    const auto docs = std::find_if(lines.cbegin(), lines.cend(),
                                   [](const QString& line) { return line.startsWith("entry\tdocs\t"); });
    QVERIFY(docs != lines.cend());
    QVERIFY((docs + 1)->startsWith("entry\tdocs/"));
}

// The times with their nanoseconds, in UTC in every zone, the mode, the owner, the inode and
// a link's target, as stat tells them of the files themselves.
void tst_cli_listing::attributes_are_those_stat_tells()
{
    QVERIFY(make("mkdir -p src/sub; printf hello > src/sub/a.txt; chmod 0640 src/sub/a.txt;"
                 "chown 1234:5678 src/sub/a.txt 2>/dev/null || true;"
                 "touch -m -d '2020-07-01 12:00:00.123456789 UTC' src/sub/a.txt;"
                 "touch -a -d '2019-01-02 03:04:05.000000001 UTC' src/sub/a.txt;"
                 "ln -s sub/a.txt src/link; chmod 2750 src/sub;"
                 // Later than its last change: reading the folder then leaves its access time.
                 "touch -a -d '2030-01-01 00:00:00 UTC' src/sub"));
    const QStringList lines = entry_lines(work("src"));
    QCOMPARE(lines.size(), 3);
    for (const QString& line : lines) {
        QStringList fields = line.split('\t');
        QCOMPARE(fields.size(), int(field_count));
        const QString path = fields[path_field];
        QStringList expected = stat_fields(work("src/" + path));
        QVERIFY(!expected.isEmpty());
        // stat names a link "'link' -> 'sub/a.txt'"; the listing gives the state and the target.
        const bool link = path == "link";
        QCOMPARE(fields[state_field], link ? QString("link") : QString());
        QCOMPARE(fields[target_field], link ? QString("sub/a.txt") : QString());
        QCOMPARE(fields[sequence_field], QString("0"));
        if (fields[kind_field] == "folder")
            expected[1].clear(); // a folder has no size
        if (link)
            expected[1] = "5"; // the row's size, its target's, where stat gives the link's
        const QStringList compared = fields.mid(kind_field, number_field - kind_field + 1);
        QCOMPARE(compared, expected.mid(0, 10));
    }
    QVERIFY(lines.join('\n').contains("\t2020-07-01T12:00:00.123456789Z\t"
                                      "2019-01-02T03:04:05.000000001Z\t"));
    QVERIFY(lines.join('\n').contains("\t-rw-r-----\t"));
    QVERIFY(lines.join('\n').contains("\tdrwxr-s---\t"));
}

// Without --recursive the lines of the rows are what they were: name, size and modified, also
// when the user chose more columns in the window.
void tst_cli_listing::the_tree_keeps_its_fields_whatever_columns_show()
{
    QVERIFY(make("mkdir src; printf hello > src/a.txt"));
    QVERIFY(QDir().mkpath(config_.filePath("Quarvel")));
    QFile settings(config_.filePath("Quarvel/quarvel.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\noptional_columns=63\n");
    settings.close();
    const run_result result = run({"--jump", work("src"), "--enter", "--print-tree"});
    QFile::remove(settings.fileName());
    QVERIFY(result.finished);
    const QStringList rows = result.out.split('\n').filter(QRegularExpression("^row\t"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().split('\t').mid(0, 3), (QStringList{"row", "a.txt", "5 bytes"}));
    QCOMPARE(rows.first().count('\t'), 3);
}

void tst_cli_listing::mistakes_are_refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("without --print-tree") << QStringList{"--recursive", "/"}
                                          << "--recursive needs --print-tree.";
    QTest::newRow("with --jump") << QStringList{"--print-tree", "--recursive", "/", "--jump", "/"}
                                 << "--recursive names its own PATH";
    QTest::newRow("with a file") << QStringList{"--print-tree", "--recursive", "/", "/tmp"}
                                 << "--recursive names its own PATH";
}

void tst_cli_listing::mistakes_are_refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const run_result result = run(arguments);
    QVERIFY(result.finished);
    QCOMPARE(result.exit_code, 2);
    QVERIFY2(result.err.join('\n').contains(reason), qPrintable(result.err.join('\n')));
    QVERIFY(result.out.isEmpty());
}

QTEST_GUILESS_MAIN(tst_cli_listing)
#include "tst_cli_listing.moc"
