// What opening an image container needs beside its first block: the files it names (segments,
// extents, parents), found beside it or picked by the user, and the traces of what happened.
#pragma once

#include <qv/item.h>

#include <optional>
#include <string>

using block_ptr = qv::destroyable_ptr<qv::rwb>;

// The first block of an enumerator, or null; the enumerator is released.
qv::rwb* first_of(qv::enumerator<qv::rwb>* blocks);
// True when the block has a size.
bool usable(qv::rwb* block);
// The last name of a path that an image records, which may be a path of another machine.
std::string last_name(const std::string& path);

class container_context {
public:
    // name: the opened item's (its first block's) name, which begins every trace.
    container_context(qv::open_info* info, qv::callbacks* cb, std::string name)
        : info_(info), cb_(cb), name_(std::move(name))
    {
    }

    const std::string& name() const { return name_; }
    // One trace line "<name>: <what>".
    void trace(const std::string& what) const;
    // One trace line about file, one of those the opened item needs: "<name>: <file>: <what>",
    // or "<name>: <what>" when file is the opened item itself.
    void trace_about(const std::string& file, const std::string& what) const;

    // The block of the file beside the opened item that is called name; empty when there is none.
    std::optional<block_ptr> sibling(const std::string& name) const;
    // The block of a file the user picks when asked for name; empty when they cancel.
    std::optional<block_ptr> ask_for(const std::string& name) const;
    // The file that an image records as path (a path of the machine that made it, of which the
    // last name counts): beside the opened item, else picked by the user.
    std::optional<block_ptr> locate(const std::string& path) const;

    // The password that an encrypted image is opened with; null for none. The caller keeps it.
    const char* password() const { return password_; }
    void use_password(const char* password) { password_ = password; }

private:
    qv::open_info* info_;
    qv::callbacks* cb_;
    std::string name_;
    const char* password_ = nullptr;
};
