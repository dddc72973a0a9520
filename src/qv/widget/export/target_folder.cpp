/*
 * Opens the chosen folder once by its path, then reaches each deeper folder from its parent's
 * handle. Every object owns one handle and carries two names beside it: a readable path for
 * messages and the raw bytes below the chosen folder. System errors leave as error_win32,
 * translated from errno, while the two lookups at the end report a failure as an empty result.
 */
#include "qv/widget/export/target_folder.h"

#include "diagnostics/errors.h"
#include "platform/win32_error.h"

#include <qv/name_escape.h>

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the handle out of
// programs started meanwhile.
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

[[noreturn]] void fail(int error, const QString& path)
{
    throw error_win32(win32_error_from_errno(error), path);
}

file_identity identity_from(const struct stat& st)
{
    return {st.st_dev, st.st_ino};
}

} // namespace

// Takes over the open handle. If fstat fails, the identity stays 0/0; if fpathconf gives no
// positive limit (-1), NAME_MAX stands in.
target_folder::target_folder(int handle, QString path, QByteArray below_chosen)
    : handle_(handle), path_(std::move(path)), below_chosen_(std::move(below_chosen))
{
    struct stat st {};
    if (fstat(handle_, &st) == 0)
        identity_ = identity_from(st);
    const long longest = fpathconf(handle_, _PC_NAME_MAX);
    longest_name_ = longest > 0 ? std::size_t(longest) : NAME_MAX;
}

target_folder::~target_folder()
{
    close(handle_);
}

std::shared_ptr<target_folder> target_folder::open_chosen(const QString& path)
{
    const int handle = ::open(QFile::encodeName(path).constData(), folder_flags);
    if (handle < 0)
        fail(errno, path);
    return std::shared_ptr<target_folder>(new target_folder(handle, path, QByteArray()));
}

std::shared_ptr<target_folder> target_folder::subfolder(const QByteArray& name, bool* made) const
{
    *made = mkdirat(handle_, name.constData(), 0700) == 0;
    // A name already taken is no failure yet: the open below decides whether a folder is there.
    if (!*made && errno != EEXIST)
        fail(errno, path_of(name));
    // O_NOFOLLOW guards only the last component of a path, so name must be a single one.
    const int handle = openat(handle_, name.constData(), folder_flags | O_NOFOLLOW);
    if (handle < 0 && errno == ENOTDIR) // a link or a file in its place
        fail(look_at(*this, name).is_link ? ELOOP : EEXIST, path_of(name));
    if (handle < 0)
        fail(errno, path_of(name));
    return std::shared_ptr<target_folder>(
        new target_folder(handle, path_of(name), below_chosen_of(name)));
}

QString target_folder::path_of(const QByteArray& name) const
{
    return path_ + QLatin1Char('/') + QString::fromStdString(qv::escaped_name(name.toStdString()));
}

QByteArray target_folder::below_chosen_of(const QByteArray& name) const
{
    // In the chosen folder "a" stays "a"; in that subfolder "b" becomes "a/b", without a leading
    // slash.
    return below_chosen_.isEmpty() ? name : below_chosen_ + '/' + name;
}

entry_there look_at(const target_folder& folder, const QByteArray& name)
{
    // Any failure of fstatat, not only a missing entry, reads as nothing there.
    struct stat st {};
    if (fstatat(folder.handle(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return {true,          S_ISREG(st.st_mode),         S_ISDIR(st.st_mode),
            S_ISLNK(st.st_mode), (st.st_mode & S_IWUSR) != 0, identity_from(st)};
}

std::optional<file_identity> identity_of(const QByteArray& path)
{
    struct stat st {};
    if (stat(path.constData(), &st) != 0)
        return std::nullopt;
    return identity_from(st);
}
