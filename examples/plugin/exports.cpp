// The exports of the CSV example plug-in: no root row; it opens .csv files as folders of lines.
#include "csv_reader.h"
#include "line_item.h"

#include <exception>
#include <string>

QV_PLUGIN_EXPORT bool load()
{
    return true;
}

QV_PLUGIN_EXPORT const char* id()
{
    return "csv";
}

// Runs on the explorer's worker thread while its progress dialog is up. No exception may leave
// the plug-in: a failure of its own (memory, mostly) declines the item.
QV_PLUGIN_OPEN(open_csv);
qv::enumerator<qv::item>* open_csv(qv::open_info* info, qv::callbacks* cb)
{
    try {
        auto lines = read_csv_lines(*info, cb);
        if (!lines)
            return nullptr; // the engine keeps info and asks the next plug-in
        qv::enumerator<qv::item>* contents = line_item::list(std::move(*lines));
        // Accepted: info is ours now. The lines are copied, so it is done with at once.
        info->destroy();
        return contents;
    } catch (const std::exception& e) {
        if (cb)
            cb->trace((std::string("csv: cannot open the item: ") + e.what() + "\n").c_str());
        return nullptr;
    }
}
