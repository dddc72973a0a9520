// quarvel run as a script runs it, from the application folder beside the test (app_folder.h),
// and the shell commands that make its sources with the standard tools.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest>

struct run_result {
    bool finished = false;
    int exit_code = -1;
    QString out;
    QStringList err; // the lines of standard error
};

// Far more than any of these runs takes, far less than a run that hangs on a dialog.
constexpr int run_ms = 20000;

// Runs commands with bash in folder: false, with what they said as a warning, when they fail
// or do not end.
[[nodiscard]] inline bool make_files(const QString& folder, const QString& commands)
{
    QProcess maker;
    maker.setWorkingDirectory(folder);
    maker.start("bash", {"-c", "set -e; " + commands});
    if (!maker.waitForFinished(run_ms)) {
        qWarning("these commands did not end: %s", qPrintable(commands));
        return false;
    }
    if (maker.exitCode() != 0) {
        qWarning("%s", maker.readAllStandardError().constData());
        return false;
    }
    return true;
}

inline QString quarvel_program()
{
    return QCoreApplication::applicationDirPath() + "/quarvel";
}

// No display, settings of the test's own in config, and a locale that reads UTF-8.
inline QProcessEnvironment quarvel_environment(const QString& config)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("LC_ALL", "C.UTF-8");
    return environment;
}

// quarvel with arguments in folder, ended when it has not finished within run_ms.
inline run_result run_quarvel(const QStringList& arguments, const QString& folder,
                              const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(quarvel_program(), arguments);
    run_result result;
    result.finished =
        process.waitForFinished(run_ms) && process.exitStatus() == QProcess::NormalExit;
    if (!result.finished)
        process.kill();
    result.exit_code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return result;
}

inline QStringList left_out_lines(const run_result& result)
{
    return result.err.filter(QRegularExpression("^quarvel: left out: "));
}
