// One opened archive, shared by every item, enumerator and block made from it: the open_info
// that it reads, the password, the entry tree, and the reader that serves the entries' data in
// archive order. It goes, and releases the open_info, when the last of them goes.
#pragma once

#include "archive_reader.h"
#include "entry_tree.h"
#include "password_keeper.h"

#include <qv/item.h>

#include <memory>
#include <string>

class sevenzip_reader;

// One file entry whose data the session reads.
struct entry_data {
    long ordinal;             // its place in the archive, from 0
    unsigned long long size;  // its listed size
    std::string name;         // what traces call it
};

class archive_session {
public:
    // Takes ownership of info, whose first block (size bytes, named name) holds the archive.
    archive_session(qv::open_info* info, std::shared_ptr<qv::rwb> block, unsigned long long size,
                    std::string name, qv::callbacks* cb);
    ~archive_session();
    archive_session(const archive_session&) = delete;
    archive_session& operator=(const archive_session&) = delete;

    // A reader at the archive's first entry; null (with a trace) when it cannot be opened.
    std::unique_ptr<archive_reader> new_reader();
    // From now on the block is read as one compressed file, whatever its data looks like.
    void read_as_single_stream() { formats_ = reader_formats::single_stream; }
    // Walks the headers apart from this process first where the format is one that libarchive
    // may loop on (see loop_prone.h and listing_trial.h): empty when the listing may run here,
    // otherwise why not.
    std::string try_listing_apart();

    // Copies count bytes of the entry's data, from offset, into buffer; false (with a trace) on
    // failure. A read before the current position starts a new pass over the archive; one after
    // it reads on to offset. The read that reaches the entry's size fails unless the data ends
    // there and passes the format's checks.
    bool read(const entry_data& entry, unsigned long long offset, void* buffer, unsigned int count);

    // From now on the entries' data is read through reader (the 7-Zip program), which the
    // session owns.
    void read_through(std::unique_ptr<sevenzip_reader> reader);

    entry_tree& tree() { return tree_; }
    const std::shared_ptr<qv::rwb>& block() const { return block_; }
    unsigned long long size() const { return size_; }
    password_keeper& passwords() { return passwords_; }
    const std::string& name() const { return name_; }
    void trace(const std::string& text) const;

private:
    bool move_to(const entry_data& entry, unsigned long long offset);
    bool read_data(void* buffer, unsigned long long count);
    bool ends_here(const entry_data& entry);
    bool fail(const std::string& what);
    // Where libarchive failed on the entry's data: while unpacking it, or at the check after
    // its last byte.
    enum class failed_at { data, end_check };
    // fail(), after marking the entry damaged in the tree where the failure is the archive's.
    bool damaged(const entry_data& entry, const std::string& what, failed_at where);
    std::string damage_words(const entry_data& entry, failed_at where) const;
    void drop_cursor();

    qv::destroyable_ptr<qv::open_info> info_;
    std::shared_ptr<qv::rwb> block_;
    unsigned long long size_;
    std::string name_;
    qv::callbacks* cb_;
    password_keeper passwords_;
    entry_tree tree_;
    reader_formats formats_ = reader_formats::any;
    std::unique_ptr<archive_reader> cursor_;
    std::unique_ptr<sevenzip_reader> program_reader_;
    long at_ = -1;                      // the entry the cursor's data belongs to
    unsigned long long position_ = 0;   // the cursor's offset in that entry's data
};
