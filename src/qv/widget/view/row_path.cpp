#include "qv/widget/view/row_path.h"

#include "qv/widget/rows/lvi.h"
#include "qv/widget/view/path_matcher.h"
#include "qv/widget/view/root_view.h"

#include <vector>

namespace {

// One level of the path: the pattern that must take it, and where its part begins.
struct level {
    QString pattern;
    qsizetype start;
};

// The rows that a path passes, top first: row and its ancestors below the top-level row.
std::vector<const lvi*> rows_along(const lvi& row, const root_view& shown)
{
    std::vector<const lvi*> rows;
    for (const lvi* at = &row; const lvi* above = shown.parent_of(*at); at = above)
        rows.insert(rows.begin(), at);
    return rows;
}

// Each level consumes exactly its own part, with the rest of the path behind it as in a jump.
bool levels_take_their_parts(const std::vector<level>& levels, const QString& path)
{
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const qsizetype end = i + 1 < levels.size() ? levels[i + 1].start : path.size();
        const QString rest = path.mid(levels[i].start);
        if (consumed_by_pattern(levels[i].pattern, rest) != end - levels[i].start)
            return false;
    }
    return true;
}

} // namespace

bool is_local_root(const lvi& row)
{
    return qstrcmp(row.item().name(), "/") == 0 && !row.item().path_pattern();
}

QString place_path(const lvi& row, const root_view& shown)
{
    if (!shown.parent_of(row) && is_local_root(row))
        return QStringLiteral("/");
    return row_path(row, shown);
}

QString row_path(const lvi& row, const root_view& shown)
{
    if (!row.item().path_pattern())
        return QString();
    QString path;
    std::vector<level> levels;
    for (const lvi* on_way : rows_along(row, shown)) {
        const char* raw = on_way->item().path_pattern();
        if (!raw)
            continue;
        const QString pattern = QString::fromUtf8(raw);
        levels.push_back({pattern, path.size()});
        path += is_expression_pattern(pattern)
            ? QLatin1Char('/') + QString::fromUtf8(on_way->item().name())
            : pattern;
    }
    if (levels.empty() || !levels_take_their_parts(levels, path))
        return QString();
    return path;
}
