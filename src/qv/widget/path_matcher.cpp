#include "qv/widget/path_matcher.h"

#include "qv/widget/lvi.h"

#include <QRegularExpression>

namespace {

// Plug-ins may hand out endless trees (a folder link to its own ancestor); a path never needs
// this many levels, and the stack must not run out.
constexpr int max_depth = 256;

// How much of path the pattern consumes from its front, or -1 when it does not match there.
qsizetype consumed_by(const QString& pattern, const QString& path)
{
    static const QString regex_marker = QStringLiteral("?RE?");
    if (pattern.startsWith(regex_marker)) {
        const QRegularExpression expression(pattern.mid(regex_marker.size()),
                                            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch found = expression.match(path);
        return found.hasMatch() && found.capturedStart() == 0 ? found.capturedLength() : -1;
    }
    return path.startsWith(pattern, Qt::CaseInsensitive) ? pattern.size() : -1;
}

lvi* match_below(lvi& parent, const QString& path, int depth);

lvi* match_below(lvi& parent, const QString& path, int depth)
{
    if (depth > max_depth)
        return nullptr;
    for (int i = 0; i < parent.childCount(); ++i) {
        auto& row = static_cast<lvi&>(*parent.child(i));
        const char* raw_pattern = row.item().path_pattern();
        if (!raw_pattern) {
            // A transparent level: its children take the same path; on failure the search
            // goes on with the next sibling.
            if (!row.is_expandable())
                continue;
            row.setOpen(true);
            if (lvi* found = match_below(row, path, depth + 1))
                return found;
            continue;
        }
        const qsizetype length = consumed_by(QString::fromUtf8(raw_pattern), path);
        if (length < 0)
            continue;
        const QString rest = path.mid(length);
        if (rest.isEmpty())
            return &row;
        if (!row.is_expandable())
            return nullptr;
        row.setOpen(true);
        return match_below(row, rest, depth + 1);
    }
    return nullptr;
}

} // namespace

lvi* match_path(lvi& parent, const QString& path)
{
    return match_below(parent, path, 0);
}
