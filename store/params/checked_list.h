// CheckedList: the storage behind the library's small lists. Entries keep their order, and a
// position outside 0..count-1 fails the call with "List index out of bounds (n)".
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/types.h"

namespace tabulon {

template <class T>
class CheckedList {
public:
    LONG count() const { return static_cast<LONG>(items_.size()); }
    const T& at(LONG index) const { return items_[checked(index)]; }
    void put(LONG index, T value) { items_[checked(index)] = std::move(value); }
    void add(T value) { items_.push_back(std::move(value)); }
    void erase(LONG index) { items_.erase(items_.begin() + checked(index)); }
    void clear() { items_.clear(); }

private:
    std::size_t checked(LONG index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
            throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items_;
};

}  // namespace tabulon
