#include "qv/widget/operations/subtree_search.h"

#include "diagnostics/errors.h"
#include "diagnostics/log_sink.h"
#include "qv/widget/view/path_matcher.h"
#include "qv/widget/rows/type_icons.h"
#include "threading/cancel_token.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <exception>

namespace {

// A folder or container that the search could not read, in words beside the failure's trace
// (which only a verbose log shows).
void trace_unsearched(const QString& path, const char* why)
{
    ::trace(QCoreApplication::translate("widget_impl", why)
                .arg(path)
                .append(QLatin1Char('\n'))
                .toUtf8()
                .constData());
}

} // namespace

subtree_search::subtree_search(qv::engine& engine, const search_request& request,
                               const cancel_token& cancel, progress_fn progress)
    : engine_(engine), request_(request), filter_(request.text), cancel_(cancel),
      progress_(std::move(progress))
{
}

search_result subtree_search::run(qv::item& item, const std::optional<QString>& prefix)
{
    result_ = search_result();
    paths_known_ = prefix.has_value();
    walk(item.is_folder() ? item.children() : engine_.open(&item), prefix.value_or(QString()));
    return std::move(result_);
}

search_result subtree_search::run_over(const std::vector<qv::item*>& items,
                                       const std::optional<QString>& prefix)
{
    result_ = search_result();
    paths_known_ = prefix.has_value();
    for (qv::item* item : items) {
        if (cancel_.is_cancelled())
            throw cancelled();
        if (!visit(*item, prefix.value_or(QString())))
            break;
    }
    return std::move(result_);
}

bool subtree_search::walk(qv::enumerator<qv::item>* children, const QString& prefix)
{
    if (!children)
        return true;
    const qv::destroyable_ptr<qv::enumerator<qv::item>> listing(children);
    for (;;) {
        if (cancel_.is_cancelled())
            throw cancelled();
        qv::item* next = nullptr;
        try {
            next = listing->next();
        } catch (const std::exception& e) {
            QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
            trace_unsearched(prefix, QT_TRANSLATE_NOOP("widget_impl",
                                                       "%1: the rest of its contents could not "
                                                       "be searched."));
            return true;
        }
        if (!next)
            return true;
        const qv::destroyable_ptr<qv::item> item(next);
        if (!visit(*item, prefix))
            return false;
    }
}

bool subtree_search::visit(qv::item& item, const QString& prefix)
{
    const QString name = QString::fromUtf8(item.name());
    const QString path = path_below(prefix, item, name);
    ++result_.visited;
    if (filter_.matches(name)) {
        if (result_.matches.size() == request_.limit) {
            result_.truncated = true;
            return false;
        }
        result_.matches.push_back(
            {name, paths_known_ && item.path_pattern() ? path : QString()});
    }
    progress_(result_.visited, result_.matches);
    if (depth_ == max_depth)
        return true;
    const QScopedValueRollback<int> deeper(depth_, depth_ + 1);
    try {
        if (item.is_folder())
            return walk(item.children(), path);
        if (is_container_file(name)) {
            const QScopedValueRollback<int> inside(containers_, containers_ + 1);
            return walk(engine_.open(&item), path);
        }
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        trace_unsearched(path.isEmpty() ? name : path,
                         QT_TRANSLATE_NOOP("widget_impl", "%1: its contents could not be searched."));
    }
    return true;
}

// Decided from the name's type, as the rows' icons mark containers: opening every file on the way
// would read the start of each.
bool subtree_search::is_container_file(const QString& name) const
{
    return request_.enter_containers && containers_ < max_containers
        && ::is_container_file(name);
}

// As row_path joins a row's levels: a plain pattern as it is, "/" and the name for an
// expression; a level without a pattern adds nothing.
QString subtree_search::path_below(const QString& prefix, qv::item& item, const QString& name) const
{
    const char* raw = paths_known_ ? item.path_pattern() : nullptr;
    if (!raw)
        return prefix;
    const QString pattern = QString::fromUtf8(raw);
    return prefix + (is_expression_pattern(pattern) ? QLatin1Char('/') + name : pattern);
}
