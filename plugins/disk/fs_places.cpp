/*
 * Builds a map from image offsets back to file paths and answers lookups in it. walk() visits the
 * tree depth first and gives each entry to add(), which files its runs by start offset in a table
 * for live or for deleted entries. find() then looks in the live table first, so space that a live
 * file has reused is reported as that file's.
 */
#include "fs_places.h"

#include "file_streams.h"
#include "folder_enum.h"
#include "fs_entry.h"
#include "stream_extents.h"

#include <iterator>
#include <utility>

namespace {

using owned_items = std::unique_ptr<qv::enumerator<qv::item>, qv::delete_destroyable>;

// A folder's listing is data too: its blocks are the folder's, as a file's are the file's.
std::vector<const TSK_FS_ATTR*> data_attributes(const file_system& fs, TSK_FS_FILE& file)
{
    std::vector<const TSK_FS_ATTR*> attributes;
    for (const file_stream& stream : streams_of(fs, &file))
        attributes.push_back(stream.attr);
    // The size is checked before the attribute is asked for, since that request can make TSK build
    // the run list.
    if (file.meta && TSK_FS_IS_DIR_META(file.meta->type) && fs.plausible_size(*file.meta)) {
        if (const TSK_FS_ATTR* listing = tsk_fs_file_attr_get(&file))
            attributes.push_back(listing);
        tsk_error_reset();
    }
    return attributes;
}

// One level of the walk: the entries still to come and the path that is put before their names.
struct pending_folder {
    owned_items entries;
    std::string path;
};

} // namespace

fs_places fs_places::walk(const std::shared_ptr<file_system>& fs, const std::string& prefix,
                          qv::progress& progress)
{
    fs_places places;
    const unsigned long long total = fs->info()->inum_count;
    unsigned long long done = 0;
    auto root = std::make_shared<const folder_chain>(folder_chain{fs->info()->root_inum, nullptr});
    // A stack of folders, not recursion: a deep tree must not exhaust the stack.
    std::vector<pending_folder> folders;
    folders.push_back({owned_items(folder_enum::list(fs, std::move(root))), prefix});
    while (!folders.empty()) {
        // Called on every turn, including those that only leave a finished folder. The throw
        // releases all open listings through their owners.
        if (!progress.step(done, total))
            throw walk_stopped();
        qv::item* next = folders.back().entries->next();
        if (!next) {
            folders.pop_back();
            continue;
        }
        ++done;
        // The cast relies on folder_enum::next() making nothing but fs_entry items.
        std::unique_ptr<fs_entry, qv::delete_destroyable> entry(static_cast<fs_entry*>(next));
        // Built before the push below, after which back() would be the child folder.
        const std::string path = folders.back().path + '/' + entry->name();
        places.add(*fs, entry->file(), path);
        if (qv::enumerator<qv::item>* entries = entry->is_folder() ? entry->children() : nullptr)
            folders.push_back({owned_items(entries), path});
    }
    return places;
}

void fs_places::add(const file_system& fs, TSK_FS_FILE& file, const std::string& path)
{
    const bool deleted = file.name && (file.name->flags & TSK_FS_NAME_FLAG_UNALLOC);
    runs& table = deleted ? deleted_ : live_;
    bool added = false;
    for (const TSK_FS_ATTR* attr : data_attributes(fs, file)) {
        const unsigned long long size = static_cast<unsigned long long>(attr->size);
        // emplace keeps the run already stored at the same start, so the first entry visited wins.
        // The index is the one the path will get: with 7 paths stored, it is 7.
        for (const stream_run& part : stream_runs(fs, *attr))
            added |= table.emplace(part.start, run{part.start + part.length, part.logical, size,
                                                   paths_.size()})
                         .second;
    }
    // An entry that added no run stores no path, and its index goes to the next entry.
    if (added)
        paths_.push_back(path);
}

std::optional<fs_places::hit> fs_places::find(unsigned long long offset) const
{
    if (std::optional<hit> live = find_in(live_, offset))
        return live;
    return find_in(deleted_, offset);
}

std::optional<fs_places::hit> fs_places::find_in(const runs& table,
                                                 unsigned long long offset) const
{
    // With runs 100 to 200 and 300 to 400, offset 150 steps back from 300 to 100 and hits. Offset
    // 250 also reaches 100 but lies past its end, and offset 50 has no run before it.
    auto after = table.upper_bound(offset);
    if (after == table.begin())
        return std::nullopt;
    const auto& [start, found] = *std::prev(after);
    if (offset >= found.end)
        return std::nullopt;
    // The flag marks bytes past the stream's end: in a stream of 5000 bytes, 1000 bytes into a run
    // with logical offset 4096 is position 5096, beyond the content.
    return hit{&paths_[found.entry], found.logical + (offset - start) >= found.size};
}
