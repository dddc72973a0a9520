/*
 * Turns what a qv::item reports into one manifest row. describe_entry fills a fresh entry through
 * the helpers, which leave a field unset where the item gives no answer, so that an absent value
 * stays distinct from zero; the fields about the export itself, such as exported and left_out, are
 * left to the caller. child_source_path builds a path level by level from the parent's.
 */
#include "qv/widget/export/manifest_entry.h"

#include "qv/widget/view/path_matcher.h"

#include <qv/name_escape.h>

namespace {

template <class T>
using owned = std::unique_ptr<T, qv::delete_destroyable>;

void add_times(qv::item& item, const entry_meta& meta, manifest_entry& entry)
{
    entry.times[qv::time_modified] = meta.modified;
    entry.times[qv::time_accessed] = meta.accessed;
    for (const qv::time_kind kind : {qv::time_changed, qv::time_created}) {
        // A fraction of a whole second or more drops the time: 1000000000 would need ten digits,
        // and utc_text writes nine.
        qv::instant at{};
        if (item.time(kind, &at) && at.nanoseconds < 1000000000)
            entry.times[kind] = at;
    }
}

void add_ids(qv::item& item, manifest_entry& entry)
{
    unsigned long long user = 0, group = 0, number = 0;
    unsigned int sequence = 0;
    if (item.owner(&user, &group))
        entry.owner = std::make_pair(user, group);
    if (item.identifier(&number, &sequence))
        entry.identifier = std::make_pair(number, sequence);
}

void add_extents(qv::item& item, manifest_entry& entry)
{
    const owned<qv::extents> extents(item.extents());
    if (!extents)
        return;
    const unsigned long long count = extents->count();
    for (unsigned long long i = 0; i < count; ++i) {
        unsigned int space = 0, aux = 0;
        unsigned long long offset = 0, length = 0;
        // aux only takes what get returns; the row does not keep it.
        extents->get(i, &space, &aux, &offset, &length);
        entry.extents.push_back({space, offset, length});
    }
}

} // namespace

manifest_entry describe_entry(qv::item& item, std::optional<unsigned int> mode,
                              const entry_meta& meta)
{
    manifest_entry entry;
    entry.mode = mode;
    // qv::no_size leaves the size unset, so the CSV field is empty instead of a huge number.
    if (const unsigned long long size = item.size(); size != qv::no_size)
        entry.size = size;
    add_times(item, meta, entry);
    add_ids(item, entry);
    entry.state = item.state();
    if (entry.state & qv::state_link) {
        if (const char* target = item.link_target())
            entry.link_target = QByteArray::fromStdString(qv::raw_name(target));
    }
    add_extents(item, entry);
    return entry;
}

QString child_source_path(const QString& parent_path, qv::item& child)
{
    if (parent_path.isEmpty())
        return QString();
    const char* pattern = child.path_pattern();
    // A child without a pattern adds no step of its own and shares its parent's path.
    if (!pattern)
        return parent_path;
    const QString text = QString::fromUtf8(pattern);
    if (is_expression_pattern(text))
        return parent_path + QLatin1Char('/') + QString::fromUtf8(child.name());
    // No separator is added here: pattern "/b" below "/a" gives "/a/b".
    return parent_path + text;
}
