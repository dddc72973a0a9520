// An enumerator that hands out what one enumerator yields, then what another yields.
#pragma once

#include <qv/item.h>

template <class T>
class joined_enum final : public qv::enumerator<T> {
public:
    // Takes ownership of both; the caller owns the enumerator (destroy()).
    joined_enum(qv::enumerator<T>* first, qv::enumerator<T>* second)
        : first_(first), second_(second)
    {
    }

    T* next() override
    {
        if (first_) {
            if (T* element = first_->next())
                return element;
            first_->destroy();
            first_ = nullptr;
        }
        return second_->next();
    }

    void destroy() override
    {
        if (first_)
            first_->destroy();
        second_->destroy();
        delete this;
    }

private:
    ~joined_enum() = default;

    qv::enumerator<T>* first_;
    qv::enumerator<T>* second_;
};
