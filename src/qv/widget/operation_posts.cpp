// What the widget's background operations hand to the UI thread. Every call names the widget (or
// its progress dialog) as its target, so that nothing arrives in a widget that has gone.
#include "qv/widget/widget_impl.h"

#include "qv/widget/lvi.h"
#include "threading/ui_post.h"

void widget_impl::post_caption(const QString& caption)
{
    ui_post_for(progress_, [dialog = progress_, caption] { dialog->setWindowTitle(caption); });
}

void widget_impl::post_warning(const QString& text)
{
    ui_post_for(this, [this, text] { warn(text); });
}

void widget_impl::post_children(lvi* row, qv::destroyable_ptr<qv::enumerator<qv::item>> children)
{
    // The widget keeps the list until it arrives, so that a list that never arrives is released
    // with the widget, before its engine. Delivered in this order: the row has its children
    // before it opens.
    const std::uint64_t ticket = arriving_children_.put(std::move(children));
    ui_post_for(this, [this, row, ticket] {
        if (auto arrived = arriving_children_.take(ticket))
            row->set_children(std::move(*arrived));
    });
    ui_post_for(this, [row] { row->setOpen(true); });
}
