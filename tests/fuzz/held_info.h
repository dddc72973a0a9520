// An open_info held as the engine holds its own: during a plug-in's open a destroy() only records
// the request, a plug-in that declines leaves the object to the next one, and after a successful
// open the plug-in owns it.
#pragma once

#include <qv/item.h>

class held_info : public qv::open_info {
public:
    void destroy() final
    {
        if (held_)
            destroy_requested_ = true;
        else
            delete this;
    }
    void reserved() final {}

    // Before each plug-in's open.
    void hold()
    {
        held_ = true;
        destroy_requested_ = false;
    }
    // After an open that succeeded.
    void release()
    {
        held_ = false;
        if (destroy_requested_)
            delete this;
    }
    // When no plug-in accepted it.
    void free() { delete this; }

protected:
    virtual ~held_info() = default;

private:
    bool held_ = false;
    bool destroy_requested_ = false;
};
