#include "entry_info.h"

entry_info entry_info::from_stat(const struct stat& st)
{
    entry_info info;
    if (S_ISDIR(st.st_mode))
        info.kind = kind_t::folder;
    else if (S_ISREG(st.st_mode))
        info.kind = kind_t::file;
    else
        info.kind = kind_t::other;
    info.size = static_cast<unsigned long long>(st.st_size);
    info.modified = st.st_mtim;
    return info;
}

std::optional<entry_info> entry_info::look_up(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return from_stat(st);
    if (lstat(path.c_str(), &st) == 0)
        return entry_info{};
    return std::nullopt;
}
