// The explorer that the disk image plug-in's explorer suites drive, as a host makes it: through
// create_widget in a window of its own, over copies of the real plug-ins in the plugins folder
// beside the executable, with the source tree of disk_kit in a work folder and the images made
// from it once for the whole run. A suite derives from it and says only what differs: the
// plug-ins, and what else it makes.
#pragma once

#include "../../../operations/common/clean_export.h"
#include "../../../operations/common/explorer_helpers.h"
#include "../../../recording_sink.h"
#include "../../../support/real_plugins.h"
#include "disk_kit.h"

#include <QMap>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

// Opens the rows along an absolute local path below the local files plug-in's root row "/".
inline lvi* local_row(QTreeWidget* view, const QString& path)
{
    auto* row = static_cast<lvi*>(view->topLevelItem(0));
    for (const QString& name : path.split('/', Qt::SkipEmptyParts)) {
        row->setOpen(true);
        row = row ? child_named(row, name) : nullptr;
        if (!row)
            return nullptr;
    }
    return row;
}

// The child of parent whose name begins with number and a space ("2 " for partition 2).
inline lvi* partition_row(QTreeWidgetItem* parent, const QString& number)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0).startsWith(number + ' '))
            return static_cast<lvi*>(parent->child(i));
    }
    return nullptr;
}

inline QList<lvi*> children_of(QTreeWidgetItem* parent)
{
    QList<lvi*> rows;
    for (int i = 0; i < parent->childCount(); ++i)
        rows << static_cast<lvi*>(parent->child(i));
    return rows;
}

class disk_explorer_fixture : public QObject {
protected:
    // The work folder, copies of the plug-in libraries at plugins and the source tree: for
    // initTestCase().
    void start(const QStringList& plugins)
    {
        QVERIFY(work_.isValid());
        QVERIFY(lay_out_plugins(plugins));
        tree_ = work_.filePath("tree");
        QVERIFY(disk_kit::make_tree(tree_));
    }

    // A new explorer in a window of its own, telling sink_ its diagnostics: for init().
    void open_explorer()
    {
        window_ = std::make_unique<QWidget>();
        sink_.calls.clear();
        explorer_ = static_cast<widget_impl*>(create_widget(window_.get(), false, &sink_));
        QVERIFY(explorer_);
    }

    // The log of a test that failed, then the explorer's end: for cleanup().
    void close_explorer()
    {
        if (QTest::currentTestFailed())
            qInfo().noquote() << "log:" << sink_.text();
        window_.reset();
        explorer_ = nullptr;
    }

    // The image of kind, made once for the whole run; empty when it cannot be made.
    QString image(disk_kit::kind k)
    {
        if (!images_.contains(k)) {
            const QString path = work_.filePath(QString("%1.img").arg(disk_kit::name_of(k)));
            if (!disk_kit::make_image(k, tree_, path))
                return QString();
            images_[k] = path;
        }
        return images_[k];
    }

    // Enters the row of a local file and waits for the operation to end; its row.
    lvi* enter(const QString& path) { return enter(local_row(explorer_->view(), path)); }
    lvi* enter(lvi* row)
    {
        if (!row)
            return nullptr;
        emit explorer_->view()->itemDoubleClicked(row, 0);
        return operation_ended(*explorer_) ? row : nullptr;
    }

    // Exports rows into a new folder of the work folder and waits; the folder, empty when the
    // export did not end cleanly. NTFS's own files below $Extend that hold no data stream are
    // named as left out, and tolerated.
    QString export_rows(const QList<lvi*>& rows, const QString& name)
    {
        const QString destination = work_.filePath(name);
        return export_cleanly(*explorer_, rows, destination, timeout_ms, QStringLiteral("$Extend"))
            ? destination
            : QString();
    }

    QTemporaryDir work_;
    QString tree_;
    QMap<disk_kit::kind, QString> images_;
    recording_sink sink_;
    std::unique_ptr<QWidget> window_;
    widget_impl* explorer_ = nullptr;
};
