// Find: the names below a row searched through the plug-ins in the background, and a jump to the
// match that the user chooses.
#include "qv/widget/widget_impl.h"

#include "diagnostics/errors.h"
#include "qv/widget/dialogs/find_dialogs.h"
#include "qv/widget/view/row_path.h"
#include "qv/widget/rows/lvi.h"
#include "qv/widget/rows/type_icons.h"
#include "threading/modal_exec.h"
#include "threading/msgbox_warn.h"
#include "threading/ui_post.h"

#include <QLocale>

#include <chrono>

bool widget_impl::findable(lvi& row) const
{
    return row.is_expandable() || row.entered()
        || is_container_file(row.item_name());
}

void widget_impl::find_in_row(lvi& row)
{
    const QPointer<widget_impl> alive(this);
    const std::optional<search_request> request = ask_search(view_, row.item_name());
    if (!request || !alive)
        return;
    try {
        const std::optional<search_result> result = find_below(row, *request);
        if (!result)
            return;
        auto* dialog = new find_results(view_, row.item_name(), *request, *result);
        QString chosen;
        connect(dialog, &QDialog::accepted, dialog,
                [&chosen, dialog] { chosen = dialog->chosen_path(); });
        if (exec_and_delete(dialog) != QDialog::Accepted || !alive)
            return;
        if (jump_to_path(chosen.toUtf8().constData(), false))
            tell_host(&widget_impl::place_found, chosen);
        else if (alive)
            warn(tr("“%1” was not found again.").arg(chosen));
    } catch (const cancelled&) {
        // The explorer went during the search.
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        if (alive)
            msgbox_warn{view_, find_failure_text(e)}();
    }
}

// The failure in words: a form that would not load, else what the search could not read.
QString widget_impl::find_failure_text(const std::exception& failure)
{
    const QString why = dynamic_cast<const error_load_ui*>(&failure)
        ? tr("its window could not be loaded")
        : tr("a folder or file below could not be read");
    return tr("Find operation failed: %1.").arg(why);
}

// A row that no path leads to gives matches without paths; a top-level row's children start
// the paths, as in a jump.
std::optional<QString> widget_impl::search_prefix(const lvi& row) const
{
    if (!root_view_.parent_of(row))
        return QString();
    if (const QString path = row_path(row, root_view_); !path.isEmpty())
        return path;
    return std::nullopt;
}

std::optional<search_result> widget_impl::find_below(lvi& row, const search_request& request)
{
    end_preview();
    scoped_sink sink(sink_);
    const std::optional<QString> prefix = search_prefix(row);
    auto answer = std::make_shared<std::optional<search_result>>();
    launch([this, at = &row, request, prefix, answer](cancel_token& cancel) {
        find_items(at, request, prefix, answer, cancel);
    });
    wait_for_operation();
    return *answer;
}

// The dialog hears of the walk at most every 100 ms.
void widget_impl::find_items(lvi* row, const search_request& request,
                             const std::optional<QString>& prefix,
                             std::shared_ptr<std::optional<search_result>> answer,
                             cancel_token& cancel)
{
    try {
        post_caption(tr("Finding..."));
        auto next_post = std::chrono::steady_clock::now();
        const auto progress = [this, &next_post](std::uint64_t visited,
                                                 const std::vector<search_match>& found) {
            const auto now = std::chrono::steady_clock::now();
            if (now < next_post)
                return;
            next_post = now + std::chrono::milliseconds(100);
            const QLocale locale;
            const QString text =
                tr("%Ln item(s) searched, %1 found", nullptr, static_cast<int>(visited))
                    .arg(locale.toString(static_cast<qulonglong>(found.size())));
            ui_post_for(progress_,
                        [dialog = progress_, text] { dialog->show_progress(text, QString(), 0, 0); });
        };
        subtree_search search(*engine_, request, cancel, progress);
        *answer = search.run(row->item(), prefix);
    } catch (const std::exception& e) {
        QV_TRACE_EXCEPTION_AS(catch_site::widget, e);
        post_warning(find_failure_text(e));
    } catch (const cancelled&) {
        // The user's own stop needs no message.
    }
}
