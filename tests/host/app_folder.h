// The application folder as quarvel's, beside the test executable: the libraries beside it, the
// plug-ins in the plugins folder below it, all copies of what the build made.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtTest>

// Copies the libraries at libraries beside the executable and the plug-ins at plugins into an
// emptied plugins folder, each under its own file name.
inline void lay_out_app_folder(const QStringList& libraries, const QStringList& plugins)
{
    const QString app = QCoreApplication::applicationDirPath();
    QDir(app + "/plugins").removeRecursively();
    QVERIFY(QDir().mkpath(app + "/plugins"));
    QList<std::pair<QString, QString>> copies;
    for (const QString& library : libraries)
        copies.append({library, QFileInfo(library).fileName()});
    for (const QString& plugin : plugins)
        copies.append({plugin, "plugins/" + QFileInfo(plugin).fileName()});
    for (const auto& [from, to] : copies) {
        QFile::remove(app + '/' + to);
        QVERIFY2(QFile::copy(from, app + '/' + to), qPrintable(to));
    }
}
