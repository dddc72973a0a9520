// Finished save files wait here until their data is on the disk, and only then take their
// names: a power cut right after an export must not leave empty or short files under final
// names. One sync of the file system for a batch of files, then their renames, then one sync of
// each folder that changed, costs a folder of many small files far less than a sync per file.
// Folders get their own times and permissions after everything inside them has landed.
// Worker thread.
#pragma once

#include "qv/widget/export/entry_meta.h"
#include "qv/widget/export/save_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class landing_queue {
public:
    // Told of each file as it takes its name: the path it has, and the path it was asked for
    // when that was taken (by a file of this export, or by one that appeared meanwhile) and it
    // got a name of its own beside it (empty otherwise), and the bytes of its path below the
    // chosen folder.
    using landed_fn = std::function<void(const QString& path, std::uint64_t size,
                                         const QString& asked, const QByteArray& below_chosen)>;
    // Told of each file that could not take its name, with the reason.
    using failed_fn = std::function<void(const QString& path, const std::exception& why)>;

    landing_queue(landed_fn landed, failed_fn failed)
        : landed_(std::move(landed)), failed_(std::move(failed))
    {
    }
    // Lands what waits.
    ~landing_queue();
    landing_queue(const landing_queue&) = delete;
    landing_queue& operator=(const landing_queue&) = delete;

    // file is to take name in its folder; with replace, in place of the file there (one that
    // this export did not write). A batch that is full lands at once.
    void add(std::unique_ptr<save_file> file, const QByteArray& name, bool replace,
             std::uint64_t size);
    // After everything added so far has landed, the folder gets meta's times and, when made,
    // its permissions.
    void add_folder(std::shared_ptr<target_folder> folder, const entry_meta& meta, bool made);
    // The folder's entries changed outside the queue (a folder or a link made in it): it is
    // synced with the next batch.
    void changed(std::shared_ptr<target_folder> folder);

    // Whether a file waits to take name in folder.
    bool waiting_for(const target_folder& folder, const QByteArray& name) const;
    // Whether the file with identity is one that this export has landed.
    bool landed(const file_identity& identity) const;

    // Syncs the waiting files, gives them their names, finishes the folders after them, and
    // syncs the folders that changed.
    void flush();

private:
    struct waiting_file {
        std::unique_ptr<save_file> file;
        QByteArray name;
        bool replace;
        std::uint64_t size;
    };
    struct waiting_folder {
        std::shared_ptr<target_folder> folder;
        entry_meta meta;
        bool made;
        std::size_t after; // the number of files that land before it
    };

    void sync_data() const;
    void land(waiting_file& waiting);
    QByteArray land_beside(waiting_file& waiting);
    void finish_folders_up_to(std::size_t landed_files);
    void sync_folders();

    landed_fn landed_;
    failed_fn failed_;
    std::vector<waiting_file> files_;
    std::vector<waiting_folder> folders_;
    std::uint64_t waiting_bytes_ = 0;
    std::vector<std::shared_ptr<target_folder>> changed_;
    std::set<std::tuple<dev_t, ino_t, QByteArray>> waiting_names_; // (folder, name)
    std::set<std::pair<dev_t, ino_t>> landed_files_;
};
