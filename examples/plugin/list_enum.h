// An enumerator over objects made in advance. The caller owns what next() hands out; the objects
// it never asked for go with the enumerator.
#pragma once

#include "owned.h"

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class list_enum final : public qv::enumerator<T> {
public:
    explicit list_enum(std::vector<owned<T>> objects) : objects_(std::move(objects)) {}

    T* next() override { return next_ < objects_.size() ? objects_[next_++].release() : nullptr; }
    void destroy() override { delete this; }

private:
    ~list_enum() = default;

    std::vector<owned<T>> objects_;
    std::size_t next_ = 0;
};
