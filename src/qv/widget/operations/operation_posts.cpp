// What the widget's background operations hand to the UI thread. Every call names the widget (or
// its progress dialog) as its target, so that nothing arrives in a widget that has gone.
#include "qv/widget/widget_impl.h"

#include "qv/widget/rows/lvi.h"
#include "threading/ui_call.h"
#include "threading/ui_post.h"

void widget_impl::post_caption(const QString& caption)
{
    ui_post_for(progress_, [dialog = progress_, caption] { dialog->setWindowTitle(caption); });
}

void widget_impl::post_warning(const QString& text)
{
    ui_post_for(this, [this, text] { warn(text); });
}

void widget_impl::hand_over_children(lvi* row, child_list children)
{
    // The widget keeps the list until the row takes it, so that a list that never arrives is
    // released with the widget, before its engine.
    const std::uint64_t ticket = arriving_children_.put(std::move(children));
    ui_call_for<bool>(this, [this, row, ticket] {
        if (auto arrived = arriving_children_.take(ticket)) {
            row->take_children(std::move(*arrived));
            row->setOpen(true);
        }
        return true;
    });
}
