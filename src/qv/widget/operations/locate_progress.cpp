#include "qv/widget/operations/locate_progress.h"

#include "qv/widget/dialogs/progr.h"
#include "threading/ui_post.h"

namespace {

constexpr std::chrono::milliseconds post_interval(100);

} // namespace

bool locate_progress::step(unsigned long long done, unsigned long long total)
{
    if (cancel_.is_cancelled())
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= next_post_) {
        next_post_ = now + post_interval;
        // A step past the total (entries the plug-in could not count beforehand) shows a busy bar.
        const std::uint64_t shown_total = done <= total ? total : 0;
        ui_post_for(dialog_, [dialog = dialog_, text = text_, done, shown_total] {
            dialog->show_progress(text, QString(), done, shown_total);
        });
    }
    return true;
}
