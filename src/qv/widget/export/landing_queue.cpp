#include "qv/widget/export/landing_queue.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/export/local_file_writer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace {

// A batch lands once it holds this many files or bytes: few syncs for many small files (measured:
// with 256 a folder of 10,000 small files costs about 5 % more than without any sync, with 64
// about 60 %), and no large file waits long for its name. Each waiting file holds a handle, so a
// batch takes at most a quarter of the handles the process may open.
constexpr std::size_t most_batch_files = 256;
constexpr std::uint64_t batch_bytes = 0x4000000; // 64 MiB

std::size_t batch_files()
{
    static const std::size_t files = [] {
        rlimit limit {};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return most_batch_files;
        return std::clamp<std::size_t>(limit.rlim_cur / 4, 1, most_batch_files);
    }();
    return files;
}

std::tuple<dev_t, ino_t, QByteArray> name_key(const target_folder& folder, const QByteArray& name)
{
    const file_identity id = folder.identity();
    return {id.device, id.inode, name};
}

// "name (2).txt" for the second file that asks for "name.txt"; a leading dot is no extension.
QByteArray numbered_name(const QByteArray& name, int number)
{
    const qsizetype dot = name.lastIndexOf('.');
    const qsizetype split = dot > 0 ? dot : name.size();
    return name.left(split) + " (" + QByteArray::number(number) + ')' + name.mid(split);
}

} // namespace

landing_queue::~landing_queue()
{
    try {
        flush();
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
    }
}

void landing_queue::add(std::unique_ptr<save_file> file, const QByteArray& name, bool replace,
                        std::uint64_t size)
{
    waiting_names_.insert(name_key(file->folder(), name));
    waiting_bytes_ += size;
    files_.push_back({std::move(file), name, replace, size});
    if (files_.size() >= batch_files() || waiting_bytes_ >= batch_bytes)
        flush();
}

void landing_queue::add_folder(std::shared_ptr<target_folder> folder, const entry_meta& meta,
                               bool made)
{
    folders_.push_back({std::move(folder), meta, made, files_.size()});
}

void landing_queue::changed(std::shared_ptr<target_folder> folder)
{
    changed_.push_back(std::move(folder));
}

bool landing_queue::waiting_for(const target_folder& folder, const QByteArray& name) const
{
    return waiting_names_.count(name_key(folder, name)) > 0;
}

bool landing_queue::landed(const file_identity& identity) const
{
    return landed_files_.count({identity.device, identity.inode}) > 0;
}

void landing_queue::flush()
{
    sync_data();
    for (std::size_t i = 0; i < files_.size(); ++i) {
        finish_folders_up_to(i);
        land(files_[i]);
    }
    finish_folders_up_to(files_.size());
    files_.clear();
    waiting_names_.clear();
    waiting_bytes_ = 0;
    sync_folders();
}

// One sync of each file system that holds waiting files writes all their data.
void landing_queue::sync_data() const
{
    std::set<dev_t> synced;
    for (const waiting_file& waiting : files_) {
        if (synced.insert(waiting.file->folder().identity().device).second)
            syncfs(waiting.file->handle());
    }
}

void landing_queue::land(waiting_file& waiting)
{
    const target_folder& folder = waiting.file->folder();
    QString path = folder.path_of(waiting.name);
    try {
        // A file of this export in the asked place is never replaced.
        const bool replace =
            waiting.replace && !landed(look_at(folder, waiting.name).identity);
        QString asked;
        QByteArray name = waiting.name;
        if (!waiting.file->land(name, replace)) {
            asked = path;
            name = land_beside(waiting);
            path = folder.path_of(name);
        }
        const file_identity identity = waiting.file->identity();
        landed_files_.insert({identity.device, identity.inode});
        changed_.push_back(waiting.file->shared_folder());
        landed_(path, waiting.size, asked, folder.below_chosen_of(name));
    } catch (const std::exception& e) {
        failed_(path, e);
    }
    waiting.file.reset();
}

QByteArray landing_queue::land_beside(waiting_file& waiting)
{
    for (int number = 2;; ++number) {
        const QByteArray name = numbered_name(waiting.name, number);
        if (waiting.file->land(name, false))
            return name;
    }
}

void landing_queue::finish_folders_up_to(std::size_t landed_files)
{
    auto it = folders_.begin();
    for (; it != folders_.end() && it->after <= landed_files; ++it) {
        finish_folder(*it->folder, it->meta, it->made);
        changed_.push_back(it->folder);
    }
    folders_.erase(folders_.begin(), it);
}

void landing_queue::sync_folders()
{
    std::set<std::pair<dev_t, ino_t>> synced;
    for (const auto& folder : changed_) {
        const file_identity id = folder->identity();
        if (synced.insert({id.device, id.inode}).second)
            fsync(folder->handle());
    }
    changed_.clear();
}
