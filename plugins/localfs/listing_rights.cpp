/*
 * Judges from a folder's mode bits whether this process may list it, testing the read and search
 * bits of a single permission class together. The process's ids are gathered on the first call and
 * reused afterwards.
 */
#include "listing_rights.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// Who the process is, taken once: a listing asks for every folder it holds.
struct identity {
    uid_t user = geteuid();
    gid_t group = getegid();
    std::vector<gid_t> groups = supplementary_groups();

    static std::vector<gid_t> supplementary_groups()
    {
        // A size of 0 only asks for the count; a failure (-1) ends as an empty list.
        const int count = getgroups(0, nullptr);
        std::vector<gid_t> ids(static_cast<std::size_t>(std::max(count, 0)));
        const int filled = ids.empty() ? 0 : getgroups(count, ids.data());
        ids.resize(static_cast<std::size_t>(std::max(filled, 0)));
        return ids;
    }

    bool in_group(gid_t id) const
    {
        return id == group || std::find(groups.begin(), groups.end(), id) != groups.end();
    }
};

} // namespace

bool mode_allows_listing(const struct stat& st)
{
    static const identity self;
    mode_t wanted = S_IROTH | S_IXOTH;
    // The first class that fits decides alone: the owner of a folder with mode 0077 is refused,
    // whatever the other bits grant.
    if (st.st_uid == self.user)
        wanted = S_IRUSR | S_IXUSR;
    else if (self.in_group(st.st_gid))
        wanted = S_IRGRP | S_IXGRP;
    return (st.st_mode & wanted) == wanted;
}
