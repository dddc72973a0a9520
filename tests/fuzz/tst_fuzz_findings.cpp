// The inputs that the fuzz targets found to crash, hang or exhaust memory, each explored again as
// its target explores it. Each runs in a process of its own with a time limit, so that a finding
// that comes back fails its row instead of hanging or crashing the suite.
#include "fuzz_walk.h"

#include <QtTest>

#include <cstring>

namespace {

// Time for one input in a sanitizer build on a slow machine; a sound one takes well under a second.
constexpr int time_limit_ms = 30000;

// The child's part: explores the file as the target named by its folder does.
int explore_file(const char* target, const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray data = file.readAll();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    if (std::strcmp(target, "archive") == 0)
        explore_as_archive(bytes, data.size());
    else
        explore_as_disk_image(bytes, data.size());
    return 0;
}

} // namespace

class tst_fuzz_findings : public QObject {
    Q_OBJECT

private slots:
    void stays_fixed_data();
    void stays_fixed();
};

void tst_fuzz_findings::stays_fixed_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("input");
    bool found = false;
    for (const char* target : {"archive", "disk"}) {
        const QDir findings(QStringLiteral(QV_FUZZ_FINDINGS "/") + QLatin1String(target));
        for (const QFileInfo& file : findings.entryInfoList(QDir::Files, QDir::Name)) {
            found = true;
            QTest::newRow(qPrintable(target + ("/" + file.fileName()))) << QString(target) << file.filePath();
        }
    }
    if (!found)
        QTest::newRow("none yet") << QString() << QString();
}

void tst_fuzz_findings::stays_fixed()
{
    QFETCH(QString, target);
    QFETCH(QString, input);
    if (input.isEmpty())
        QSKIP("no finding yet");
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--explore", target, input});
    QVERIFY(child.waitForStarted());
    if (!child.waitForFinished(time_limit_ms)) {
        child.kill();
        child.waitForFinished();
        QFAIL("the input still takes longer than the time limit");
    }
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--explore") == 0)
        return explore_file(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    tst_fuzz_findings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fuzz_findings.moc"
