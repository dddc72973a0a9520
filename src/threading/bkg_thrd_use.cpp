/*
 * Ties handle lifetimes to the worker's user count and forwards the rest to the single worker,
 * which knows a handle by the address of its shared state.
 */
#include "threading/bkg_thrd_use.h"

#include "threading/bkg_thrd.h"

bkg_thrd_use::bkg_thrd_use(bkg_op_cb* callback) : state(std::make_shared<launcher>(launcher{callback}))
{
    bkg_thrd::instance().add_user();
}

// Adds no user: join() has already counted this handle, and the destructor uncounts it.
bkg_thrd_use::bkg_thrd_use(counted_tag) : state(std::make_shared<launcher>(launcher{nullptr})) {}

bkg_thrd_use::~bkg_thrd_use()
{
    // Operations share the state, so an end notice delivered later still reads this flag and skips
    // the callback.
    state->alive = false;
    bkg_thrd::instance().remove_user();
}

std::unique_ptr<bkg_thrd_use> bkg_thrd_use::join()
{
    if (!bkg_thrd::instance().add_user_if_used())
        return nullptr;
    return std::unique_ptr<bkg_thrd_use>(new bkg_thrd_use(counted_tag{}));
}

void bkg_thrd_use::push(std::unique_ptr<impl::bkg_op> op)
{
    bkg_thrd::instance().push(std::move(op), state.get());
}

void bkg_thrd_use::cancel()
{
    bkg_thrd::instance().cancel_top();
}

void bkg_thrd_use::end_operations()
{
    bkg_thrd::instance().end_ops_of(state.get());
}

void bkg_thrd_use::wait()
{
    bkg_thrd::instance().serve();
}

void bkg_thrd_use::release()
{
    // Blocks until the innermost loop is idle.
    bkg_thrd::instance().request_stop();
}

bool bkg_thrd_use::innermost_cancelled()
{
    return bkg_thrd::instance().innermost_cancelled();
}
