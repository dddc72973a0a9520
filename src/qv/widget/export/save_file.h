// A file that the export writes before it gets its name (a save file): whatever ends the
// writing (a failure, a cancel, the process killed, the power gone), the name holds either what
// was there before or the whole file. Worker thread.
#pragma once

#include "qv/widget/export/target_folder.h"

#include <QByteArray>

#include <memory>

class save_file {
public:
    // A new file in folder: without a name where the file system can make one (so that nothing
    // is left behind, whatever happens), else under a partial file's name (partial_file.h).
    // Readable and writable by the user alone until it lands. Throws error_win32.
    explicit save_file(std::shared_ptr<target_folder> folder);
    ~save_file();
    save_file(const save_file&) = delete;
    save_file& operator=(const save_file&) = delete;

    int handle() const { return handle_; }
    const target_folder& folder() const { return *folder_; }
    const std::shared_ptr<target_folder>& shared_folder() const { return folder_; }
    file_identity identity() const;

    // Gives the file name in its folder. With replace, what is there (a file) is replaced, never
    // written through; without, the name must be free: false when something is there. Throws
    // error_win32 for other failures (a name too long, a full folder).
    bool land(const QByteArray& name, bool replace);

private:
    void land_replacing(const QByteArray& name);
    bool land_unnamed(const QByteArray& name);
    bool land_named(const QByteArray& name);

    std::shared_ptr<target_folder> folder_;
    int handle_;
    QByteArray partial_name_; // empty while the file has no name
    bool landed_ = false;
};
