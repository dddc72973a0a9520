// A folder that the export writes into, held open by its handle: every file, link and folder
// below it is made relative to that handle, never through a path, so that a folder that another
// process swaps for a link meanwhile cannot lead the export out of the chosen folder.
// Worker thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <memory>
#include <optional>

// Which file-system object a handle or a name refers to.
struct file_identity {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const file_identity& other) const
    {
        return device == other.device && inode == other.inode;
    }
    bool operator!=(const file_identity& other) const { return !(*this == other); }
};

class target_folder {
public:
    // The folder the user chose (links on its path are followed: the user named it). Throws
    // error_win32 when it cannot be opened as a folder.
    static std::shared_ptr<target_folder> open_chosen(const QString& path);

    ~target_folder();
    target_folder(const target_folder&) = delete;
    target_folder& operator=(const target_folder&) = delete;

    // The subfolder name, made (private to the user until the export gives it its own mode)
    // when it is not there; *made tells which. A link or a file in its place is not followed:
    // it throws error_win32 as does a folder that cannot be made.
    std::shared_ptr<target_folder> subfolder(const QByteArray& name, bool* made) const;

    int handle() const { return handle_; }
    // For messages and the summary: the path as the export reached the folder.
    const QString& path() const { return path_; }
    // The path of an entry name in this folder, for messages.
    QString path_of(const QByteArray& name) const;
    // The bytes of the path of an entry name in this folder below the chosen folder.
    QByteArray below_chosen_of(const QByteArray& name) const;
    file_identity identity() const { return identity_; }
    // The longest name, in bytes, that the folder's file system takes.
    std::size_t longest_name() const { return longest_name_; }

private:
    target_folder(int handle, QString path, QByteArray below_chosen);

    int handle_;
    QString path_;
    QByteArray below_chosen_; // empty for the chosen folder
    file_identity identity_;
    std::size_t longest_name_;
};

// What is at name in folder, without following a link; nothing when there is nothing.
struct entry_there {
    bool exists = false;
    bool is_regular = false;
    bool is_folder = false;
    bool is_link = false;
    bool writable = false; // its owner may write it
    file_identity identity;
};
entry_there look_at(const target_folder& folder, const QByteArray& name);

// The identity of a local path (its bytes), links followed; nothing when it is not there.
std::optional<file_identity> identity_of(const QByteArray& path);
