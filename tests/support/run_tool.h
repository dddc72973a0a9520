// A standard tool run by a test to make its files (zip, mkfs.vfat, mcopy...).
#pragma once

#include <QDebug>
#include <QProcess>
#include <QStringList>

// Runs program with arguments (in folder, when given) and waits up to a minute; false, with a
// warning that shows its errors, when it cannot start, fails or takes longer.
inline bool run(const QString& program, const QStringList& arguments,
                const QString& folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << program << arguments << process.readAllStandardError();
    return ok;
}
