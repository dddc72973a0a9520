// Running the standard archive tools from a test, and comparing what two extractions wrote.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

// The 7-Zip command: Debian's 7zip package calls it 7zz.
inline QString seven_zip()
{
    const QString full = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    return full.isEmpty() ? QStringLiteral("7z") : full;
}

// Runs command (a shell line) in folder; its output and status, "" on success.
inline QString run_in(const QString& folder, const QString& command)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForFinished(120000))
        return command + ": did not finish";
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    return command + ": " + QString::fromLocal8Bit(process.readAll());
}

// What a folder holds, one line per entry below it, sorted: "d path", "f path size" or
// "l path" for a link. with_times adds a file's modification time in hundredths of a second,
// the precision that the explorer carries.
inline QStringList listing(const QString& root, bool with_times)
{
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString path = QDir(root).relativeFilePath(it.filePath());
        if (info.isSymLink())
            lines << "l " + path;
        else if (info.isDir())
            lines << "d " + path;
        else
            lines << QStringLiteral("f %1 %2%3").arg(path).arg(info.size()).arg(
                with_times ? " @" + QString::number(info.lastModified().toMSecsSinceEpoch() / 10)
                           : QString());
    }
    lines.sort();
    return lines;
}

// The paths of files below root whose contents differ from those at the same path below other.
inline QStringList differing_files(const QString& root, const QString& other)
{
    QStringList differing;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isSymLink())
            continue;
        const QString path = QDir(root).relativeFilePath(it.filePath());
        QFile mine(it.filePath()), theirs(other + "/" + path);
        if (!mine.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::ReadOnly)) {
            differing << path;
            continue;
        }
        while (!mine.atEnd() || !theirs.atEnd()) {
            if (mine.read(1 << 20) != theirs.read(1 << 20)) {
                differing << path;
                break;
            }
        }
    }
    return differing;
}
