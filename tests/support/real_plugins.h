// The plugins folder beside the executable, which the component scans, holding copies of the real
// plug-in libraries that a suite or benchmark drives.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// The plugins folder beside the executable.
inline QString real_plugins_folder()
{
    return QCoreApplication::applicationDirPath() + "/plugins";
}

// Empties the plugins folder and copies the plug-in libraries at paths into it under their own
// file names; false when the folder or a copy cannot be made.
[[nodiscard]] inline bool lay_out_plugins(const QStringList& libraries)
{
    const QString plugins = real_plugins_folder();
    QDir(plugins).removeRecursively();
    if (!QDir().mkpath(plugins))
        return false;
    for (const QString& library : libraries) {
        if (!QFile::copy(library, plugins + '/' + QFileInfo(library).fileName()))
            return false;
    }
    return true;
}
