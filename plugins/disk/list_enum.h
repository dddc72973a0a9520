// An enumerator over objects made beforehand, handed out in order.
#pragma once

#include <qv/item.h>

#include <vector>

template <class T>
class list_enum final : public qv::enumerator<T> {
public:
    // Takes ownership of the elements; the caller owns the enumerator (destroy()).
    explicit list_enum(std::vector<T*> elements) : elements_(std::move(elements)) {}

    // The next element, owned by the caller from now on; null at the end.
    T* next() override
    {
        if (next_ == elements_.size())
            return nullptr;
        T* element = elements_[next_];
        elements_[next_++] = nullptr;
        return element;
    }

    // Also releases the elements that nobody took.
    void destroy() override
    {
        for (T* element : elements_)
            qv::delete_destroyable()(element);
        delete this;
    }

private:
    ~list_enum() = default;

    std::vector<T*> elements_;
    std::size_t next_ = 0;
};
