// Asking one of an item's optional slots (a time, the mode, the owner...): a plug-in that throws
// there loses that value only.
#pragma once

// call's answer, or false when it throws.
template <class F>
bool slot_answer(F call)
{
    try {
        return call();
    } catch (...) {
        return false;
    }
}
