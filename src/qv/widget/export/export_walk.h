// The walk of an export down the items' tree (see export_walk.cpp), and what it carries. Worker
// thread.
#pragma once

#include "qv/widget/export/export_progress.h"
#include "qv/widget/export/export_record.h"
#include "qv/widget/export/failure_prompt.h"
#include "qv/widget/export/landing_queue.h"
#include "qv/widget/export/manifest_log.h"
#include "qv/widget/export/overwrite_prompt.h"
#include "qv/widget/export/target_folder.h"
#include "threading/cancel_token.h"

#include <qv/item.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

using folder_ptr = std::shared_ptr<target_folder>;
// Where an entry lies in the local file system, when it is a local one: the bytes of its path.
using local_source = std::optional<QByteArray>;

// What one export carries down the tree.
struct export_run {
    export_run(const conflict_handler& conflicts, failure_prompt& failures, cancel_token& cancel,
               export_progress& progress, const QString& chosen)
        : conflicts(conflicts), failures(failures), cancel(cancel), progress(progress),
          record(chosen),
          queue([this](const QString& path, std::uint64_t size, const QString& asked,
                       const QByteArray& below_chosen) {
                    landed(path, size, asked, below_chosen);
                },
                [this](const QString& path, const std::exception& why) { failed(path, why); })
    {
    }

    void landed(const QString& path, std::uint64_t size, const QString& asked,
                const QByteArray& below_chosen)
    {
        record.file_landed(size);
        if (!asked.isEmpty())
            record.renamed(asked, path);
        if (manifest)
            manifest->landed(below_chosen);
    }
    void failed(const QString& path, const std::exception& why);
    // An entry left out, in the summary and in the manifest (as the item being exported).
    void left_out(const QString& path, const QByteArray& below_chosen, const QString& why);
    // The manifest's row of the item being exported (needs a manifest), and of one left out
    // (when a manifest is written).
    void note(manifest_entry entry, manifest_entry::kind type, const QByteArray& below_chosen);
    void note_left_out(const QByteArray& below_chosen, const QString& why);

    const conflict_handler& conflicts;
    failure_prompt& failures;
    cancel_token& cancel;
    export_progress& progress;
    export_record record;
    // The rows of the manifest, when one is written.
    std::unique_ptr<manifest_log> manifest;
    landing_queue queue;
    // The file or folder being written, for the message when it fails, and what the plug-ins
    // said while it was read.
    QString target = {};
    std::string reports = {};
    // The path that leads to the item being exported, for the manifest.
    QString source_path = {};
    // The destination, the folders above it and the folders written: a source folder that is
    // one of them (a bind mount) would be exported into itself.
    std::set<std::pair<dev_t, ino_t>> guarded = {};
    std::set<std::pair<dev_t, ino_t>> swept = {};

    void guard(const file_identity& folder) { guarded.insert({folder.device, folder.inode}); }
    bool is_guarded(const file_identity& folder) const
    {
        return guarded.count({folder.device, folder.inode}) > 0;
    }
};

// Writes item into folder; source is its local path when it is a local entry, path the path
// that leads to it as jump_to_path reads paths (empty where none does). A file or folder that
// fails is named and, at the user's answer, skipped. Throws `cancelled`.
void export_item(qv::item& item, const folder_ptr& folder, const local_source& source,
                 const QString& path, export_run& run);

// Removes, once per folder, the partial files that an interrupted export left in folder.
void sweep_once(const target_folder& folder, export_run& run);

// Guards the destination and every folder above it: no source folder may lead back into them.
void guard_destination(const QString& destination, export_run& run);
