/*
 * Keeps a list of places, an index into it and a flag that is cleared while the indexed place is
 * off screen, which decides whether a step back moves the index.
 */
#include "place_history.h"

void place_history::visit(const place& where)
{
    shown_ = true;
    // Returning here keeps the places ahead and the stored view, which the comparison ignores.
    if (index_ >= 0 && places_[index_] == where)
        return;
    // With A, B, C and index 0, visiting D leaves A, D and index 1.
    places_.resize(index_ + 1);
    places_.append(where);
    index_ = places_.size() - 1;
}

void place_history::leave()
{
    shown_ = false;
}

void place_history::forget_current(bool came_back)
{
    // After going back from 2 to 1, removal shifts the place left into slot 1, so only a forward
    // step needs the decrement.
    places_.removeAt(index_);
    if (!came_back)
        --index_;
    shown_ = true;
}

void place_history::follow(const place& where)
{
    if (!shown_) {
        visit(where);
        return;
    }
    places_[index_] = where;
}

void place_history::keep_view(const tree_state& view)
{
    if (shown_)
        places_[index_].view = view;
}

std::optional<place> place_history::current() const
{
    if (!shown_)
        return std::nullopt;
    return places_[index_];
}

std::optional<place> place_history::back()
{
    if (!can_go_back())
        return std::nullopt;
    // After a failed jump, back is the place that was shown before it.
    if (shown_)
        --index_;
    shown_ = true;
    return places_[index_];
}

std::optional<place> place_history::forward()
{
    if (!can_go_forward())
        return std::nullopt;
    ++index_;
    shown_ = true;
    return places_[index_];
}

bool place_history::can_go_back() const
{
    return shown_ ? index_ > 0 : index_ >= 0;
}

bool place_history::can_go_forward() const
{
    return index_ + 1 < places_.size();
}
