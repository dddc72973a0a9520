#include "qv/widget/export/save_file.h"

#include "diagnostics/errors.h"
#include "platform/win32_error.h"
#include "qv/widget/export/partial_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(int error, const QString& path)
{
    throw error_win32(win32_error_from_errno(error), path);
}

// The file's handle as a path, which linkat follows to give an unnamed file a name without
// the privilege that AT_EMPTY_PATH needs.
QByteArray handle_path(int handle)
{
    return "/proc/self/fd/" + QByteArray::number(handle);
}

int open_unnamed(const target_folder& folder)
{
    return openat(folder.handle(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

} // namespace

save_file::save_file(std::shared_ptr<target_folder> folder) : folder_(std::move(folder))
{
    // Where an unnamed file cannot be made (the file system has none, or refuses it for a
    // reason that a named file meets too), a named one is tried: its failure says why.
    handle_ = open_unnamed(*folder_);
    if (handle_ < 0) {
        const partial_file partial = create_partial_file(*folder_);
        handle_ = partial.handle;
        partial_name_ = partial.name;
    }
}

save_file::~save_file()
{
    if (!landed_ && !partial_name_.isEmpty())
        unlinkat(folder_->handle(), partial_name_.constData(), 0);
    close(handle_);
}

file_identity save_file::identity() const
{
    struct stat st {};
    fstat(handle_, &st);
    return {st.st_dev, st.st_ino};
}

bool save_file::land(const QByteArray& name, bool replace)
{
    if (replace)
        land_replacing(name);
    else if (!(partial_name_.isEmpty() ? land_unnamed(name) : land_named(name)))
        return false;
    landed_ = true;
    if (!partial_name_.isEmpty())
        unmark_partial_file(handle_);
    return true;
}

// A rename is the one step that puts a file in place of another at once; an unnamed file gets
// a partial file's name for it first.
void save_file::land_replacing(const QByteArray& name)
{
    if (partial_name_.isEmpty())
        partial_name_ = link_as_partial_file(*folder_, handle_, handle_path(handle_));
    if (renameat(folder_->handle(), partial_name_.constData(), folder_->handle(),
                 name.constData())
        != 0)
        fail(errno, folder_->path_of(name));
}

bool save_file::land_unnamed(const QByteArray& name)
{
    if (linkat(AT_FDCWD, handle_path(handle_).constData(), folder_->handle(), name.constData(),
               AT_SYMLINK_FOLLOW)
        == 0)
        return true;
    if (errno == EEXIST)
        return false;
    fail(errno, folder_->path_of(name));
}

// A rename that must not replace: where the file system cannot say so, a hard link and the
// partial name's removal, or as the last resort a look before the rename.
bool save_file::land_named(const QByteArray& name)
{
    const int folder = folder_->handle();
    if (renameat2(folder, partial_name_.constData(), folder, name.constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        fail(errno, folder_->path_of(name));
    if (linkat(folder, partial_name_.constData(), folder, name.constData(), 0) == 0) {
        unlinkat(folder, partial_name_.constData(), 0);
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (look_at(*folder_, name).exists)
        return false;
    if (renameat(folder, partial_name_.constData(), folder, name.constData()) != 0)
        fail(errno, folder_->path_of(name));
    return true;
}
