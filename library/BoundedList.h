#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

namespace kest
{
// At most Capacity entries held in place, so that a table row with a varying number of
// entries stays constant data. Overfilling one inside a constant expression does not compile.
template <typename T, std::size_t Capacity>
struct BoundedList
{
    constexpr BoundedList() = default;

    constexpr BoundedList (std::initializer_list<T> entries)
    {
        for (const auto& entry : entries)
            items[count++] = entry;
    }

    constexpr const T* begin() const noexcept { return items.data(); }
    constexpr const T* end() const noexcept { return items.data() + count; }
    constexpr std::size_t size() const noexcept { return count; }

    std::array<T, Capacity> items {};
    std::size_t count = 0;
};
} // namespace kest
