// Finding items by name below an item, through the plug-ins: the walk behind the explorer's Find.
#pragma once

#include "qv/widget/view/name_filter.h"

#include <qv/item.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class cancel_token;

struct search_match {
    QString name;
    // As jump_to_path reads paths; empty when no path leads to the item.
    QString path;
};

struct search_result {
    std::vector<search_match> matches; // in the order of the walk
    bool truncated = false;            // the walk stopped at the limit of matches
    std::uint64_t visited = 0;         // items looked at
};

struct search_request {
    QString text; // as name_filter reads it
    // Whether files of the container types (see is_container_type) are opened through the engine
    // on the way and searched too.
    bool enter_containers = false;
    std::size_t limit = 10000;
};

// Walks depth-first below an item: a folder through its children, a file by opening it through
// the engine, as entering does. The token is tested before each item; a set token throws
// cancelled. progress hears the number of items looked at so far and the matches so far, after
// each item.
// A listing or an opening that fails costs its own subtree only. Levels deeper than max_depth
// are not searched, and containers not entered below max_containers others: an archive that
// holds itself would be entered without end. Worker thread.
class subtree_search {
public:
    static constexpr int max_depth = 256;
    static constexpr int max_containers = 16;
    using progress_fn =
        std::function<void(std::uint64_t visited, const std::vector<search_match>& found)>;

    subtree_search(qv::engine& engine, const search_request& request, const cancel_token& cancel,
                   progress_fn progress);

    // Below item, whose own path (as jump_to_path reads paths) is prefix; without one the matches
    // get no paths. A folder item lists its children, another is opened as a container.
    search_result run(qv::item& item, const std::optional<QString>& prefix);
    // Below the items of a listing read before (the rows of an entered file, say), which is then
    // not read again: each of them is visited as the items of the listing that run walks.
    search_result run_over(const std::vector<qv::item*>& items,
                           const std::optional<QString>& prefix);

private:
    // Returns false once the limit is reached.
    bool walk(qv::enumerator<qv::item>* children, const QString& prefix);
    bool visit(qv::item& item, const QString& prefix);
    bool is_container_file(const QString& name) const;
    QString path_below(const QString& prefix, qv::item& item, const QString& name) const;

    qv::engine& engine_;
    const search_request& request_;
    name_filter filter_;
    const cancel_token& cancel_;
    progress_fn progress_;
    search_result result_;
    bool paths_known_ = true;
    int depth_ = 0;      // of the listing being walked
    int containers_ = 0; // entered on the way to it
};
