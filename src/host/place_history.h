// The places the window has shown, for going back and forward through them.
#pragma once

#include "tree_state.h"

#include <QList>
#include <QString>

#include <optional>

// A place the explorer was sent to: a clean path, and whether its contents were the whole tree.
struct place {
    QString path;
    bool enter = false;
    // The open and selected rows when the window last left the place; not part of its identity.
    tree_state view = {};

    bool operator==(const place& other) const
    {
        return path == other.path && enter == other.enter;
    }
};

class place_history {
public:
    // The window now shows where: it follows the current place, and the places that were ahead
    // of it are dropped. The same place twice in a row is kept once.
    void visit(const place& where);
    // The window no longer shows the current place (a jump failed); going back returns to it.
    void leave();
    // The current place, just gone to back (came_back) or forward, cannot be shown any more: it
    // leaves the history, and the place shown before that step is current again.
    void forget_current(bool came_back);
    // The user moved to where inside the place shown: it takes the current place's step in the
    // history (or is visited when no place is shown), so that back still leads to the place
    // before it.
    void follow(const place& where);
    // The window is about to leave the place shown, whose rows are as view says.
    void keep_view(const tree_state& view);

    // The place shown, if the window shows one.
    std::optional<place> current() const;

    // The place to go back or forward to, and making it current; nothing at either end.
    std::optional<place> back();
    std::optional<place> forward();
    bool can_go_back() const;
    bool can_go_forward() const;

private:
    QList<place> places_;
    qsizetype index_ = -1; // the current place in places_
    bool shown_ = false;   // whether the window shows places_[index_]
};
