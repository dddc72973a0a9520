// The explorer that the operations suites over the real local files and archive plug-ins drive:
// the plug-ins copied into the plugins folder once for the run and, for each test, a new
// explorer in a window of its own with a work folder and an empty "out" folder in it.
#pragma once

#include "../../support/explorer_fixture.h"
#include "explorer_helpers.h"

#include <QTemporaryDir>

#include <memory>

class real_plugins_fixture : public explorer_fixture {
protected:
    // The plug-in copies: for initTestCase().
    void copy_plugins()
    {
        plugins_ = std::make_unique<plugin_folder>();
        QVERIFY(QDir().mkpath(plugin_folder::path()));
        QVERIFY(QFile::copy(QStringLiteral(QV_LOCALFS_PLUGIN),
                            plugin_folder::path_of("localfs.so")));
        QVERIFY(QFile::copy(QStringLiteral(QV_ARCHIVE_PLUGIN),
                            plugin_folder::path_of("archive.so")));
    }

    // The work folder, its out folder, a sink that has heard nothing and the explorer: for
    // init(). The plug-in copies stay for the run.
    void start()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        out_ = dir_->filePath("out");
        QVERIFY(QDir().mkpath(out_));
        sink_.calls.clear();
        QVERIFY(make_explorer());
    }

    // The explorer's end, then the work folder's: for cleanup().
    void finish()
    {
        window_.reset();
        dir_.reset();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString out_;
};
