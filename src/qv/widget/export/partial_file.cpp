#include "qv/widget/export/partial_file.h"

#include "diagnostics/errors.h"
#include "platform/win32_error.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int random_length = 6;
// Enough tries that only a folder refusing new files, not bad luck, ends them.
constexpr int attempts = 100;
const char* const mark_name = "user.quarvel.partial";
const char mark_value[] = "export";

QByteArray random_name()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = ".quarvel-";
    for (int i = 0; i < random_length; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name + ".part";
}

bool is_partial_file_name(const char* name)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A\\.quarvel-[A-Za-z0-9]{%1}\\.part\\z").arg(random_length));
    return pattern.match(QString::fromLatin1(name)).hasMatch();
}

// The mark, and the lock held while the file is written: the next export's sweep takes only
// marked files, and leaves a held one alone.
void mark(int handle)
{
    flock(handle, LOCK_EX | LOCK_NB);
    // A file system without extended attributes leaves the file unmarked: a leftover of it is
    // then never swept, but stays named in no one's way.
    fsetxattr(handle, mark_name, mark_value, sizeof mark_value, 0);
}

bool is_marked(int handle)
{
    char value[sizeof mark_value] = {};
    return fgetxattr(handle, mark_name, value, sizeof value) == sizeof mark_value
        && std::equal(value, value + sizeof value, mark_value);
}

// Makes one new name in folder with make(name); the name, or an error_win32 once no name is
// left to try.
template <class Make>
QByteArray new_name(const target_folder& folder, Make make)
{
    for (int i = 0;; ++i) {
        const QByteArray name = random_name();
        if (make(name))
            return name;
        if (errno != EEXIST || i + 1 == attempts)
            throw error_win32(win32_error_from_errno(errno), folder.path());
    }
}

// Whether the entry name in folder is a leftover that may go: a marked regular file that no
// running export holds. Opened without following a link and without blocking.
bool is_leftover(const target_folder& folder, const char* name)
{
    const int handle = openat(folder.handle(), name,
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat st {};
    const bool leftover = fstat(handle, &st) == 0 && S_ISREG(st.st_mode) && is_marked(handle)
        && flock(handle, LOCK_EX | LOCK_NB) == 0;
    close(handle);
    return leftover;
}

} // namespace

partial_file create_partial_file(const target_folder& folder)
{
    int handle = -1;
    const QByteArray name = new_name(folder, [&](const QByteArray& candidate) {
        handle = openat(folder.handle(), candidate.constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return handle >= 0;
    });
    mark(handle);
    return {name, handle};
}

QByteArray link_as_partial_file(const target_folder& folder, int handle,
                                const QByteArray& handle_path)
{
    mark(handle);
    return new_name(folder, [&](const QByteArray& candidate) {
        return linkat(AT_FDCWD, handle_path.constData(), folder.handle(), candidate.constData(),
                      AT_SYMLINK_FOLLOW)
            == 0;
    });
}

QByteArray create_partial_link(const target_folder& folder, const QByteArray& target)
{
    return new_name(folder, [&](const QByteArray& candidate) {
        return symlinkat(target.constData(), folder.handle(), candidate.constData()) == 0;
    });
}

void unmark_partial_file(int handle)
{
    fremovexattr(handle, mark_name);
}

QStringList remove_leftover_partial_files(const target_folder& folder)
{
    QStringList kept;
    // A handle of its own: reading the entries moves the handle's position.
    const int listing = openat(folder.handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            close(listing);
        return kept;
    }
    while (const dirent* entry = readdir(entries)) {
        if (!is_partial_file_name(entry->d_name) || !is_leftover(folder, entry->d_name))
            continue;
        if (unlinkat(folder.handle(), entry->d_name, 0) != 0)
            kept << folder.path_of(entry->d_name);
    }
    closedir(entries);
    return kept;
}
