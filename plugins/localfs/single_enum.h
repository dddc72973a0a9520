// An enumerator that yields one object, then ends.
#pragma once

#include <qv/item.h>

template <class T>
class single_enum final : public qv::enumerator<T> {
public:
    // Takes ownership of element; the caller owns the enumerator and releases it with destroy().
    explicit single_enum(T* element) : element_(element) {}

    // The element, owned by the caller from now on; null after the first call.
    T* next() override
    {
        T* element = element_;
        element_ = nullptr;
        return element;
    }

    // Also releases the element when nobody took it.
    void destroy() override
    {
        qv::delete_destroyable()(element_);
        delete this;
    }

private:
    ~single_enum() = default;

    T* element_;
};
