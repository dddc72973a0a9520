/*
 * Finds the files that an image refers to by name, and writes the trace lines about them. Each
 * lookup takes the first block of an enumerator, releases the enumerator, and passes the block on
 * only when it has a size; a block without one is destroyed here. Callers get an owning block_ptr
 * or nothing.
 */
#include "container_context.h"

namespace {

std::optional<block_ptr> usable_block(qv::rwb* block)
{
    if (!block)
        return std::nullopt;
    if (!usable(block)) {
        block->destroy();
        return std::nullopt;
    }
    return block_ptr(block);
}

} // namespace

qv::rwb* first_of(qv::enumerator<qv::rwb>* blocks)
{
    if (!blocks)
        return nullptr;
    qv::rwb* first = blocks->next();
    blocks->destroy();
    return first;
}

bool usable(qv::rwb* block)
{
    return block->size() != qv::no_size;
}

std::string last_name(const std::string& path)
{
    // Both separators count whatever the platform: "C:\vm\base.vmdk" gives "base.vmdk", and a path
    // that ends in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void container_context::trace(const std::string& what) const
{
    const std::string line = name_ + ": " + what + '\n';
    cb_->trace(line.c_str());
}

void container_context::trace_about(const std::string& file, const std::string& what) const
{
    trace(file == name_ ? what : file + ": " + what);
}

std::optional<block_ptr> container_context::sibling(const std::string& name) const
{
    if (name.empty())
        return std::nullopt;
    return usable_block(first_of(info_->find_rwbs(name.c_str())));
}

std::optional<block_ptr> container_context::ask_for(const std::string& name) const
{
    return usable_block(first_of(cb_->browse(name.c_str())));
}

std::optional<block_ptr> container_context::locate(const std::string& path) const
{
    const std::string name = last_name(path);
    if (name.empty())
        return std::nullopt;
    // The user is asked only when nothing usable lies beside the opened item.
    if (std::optional<block_ptr> found = sibling(name))
        return found;
    return ask_for(name);
}
