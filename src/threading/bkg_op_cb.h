// The interface of whoever wants to hear that a background operation has ended.
#pragma once

class bkg_op_cb {
public:
    // Called on the UI thread, once after each operation launched through a handle that carries
    // this callback, when the operation's call has returned.
    virtual void done() = 0;

protected:
    ~bkg_op_cb() = default;
};
