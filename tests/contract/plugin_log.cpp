/*
 * Keeps both records in one function-local static; reading the calls empties them, reading the
 * count leaves it.
 */
#include "plugin_log.h"

namespace {

struct logs {
    std::string calls;
    long live = 0;
};

logs& state()
{
    static logs kept;
    return kept;
}

} // namespace

void plugin_log::note_call(const std::string& line)
{
    state().calls += line + "\n";
}

void plugin_log::count_made()
{
    ++state().live;
}

void plugin_log::count_released()
{
    --state().live;
}

const char* contract_calls()
{
    static std::string taken;
    // Otherwise the swap would put the lines returned last time back into the log.
    taken.clear();
    taken.swap(state().calls);
    return taken.c_str();
}

long contract_live_objects()
{
    return state().live;
}
