#pragma once

#include <algorithm>
#include <initializer_list>
#include <ranges>
#include <type_traits>
#include <vector>

namespace Tamsine {

class EnumExtenstion {
public:
    // Whether both sequences hold the same enumeration values with the same number of occurrences,
    // in any order.
    template <std::ranges::input_range R1, std::ranges::input_range R2>
        requires std::is_enum_v<std::ranges::range_value_t<R1>> &&
                 std::same_as<std::ranges::range_value_t<R1>, std::ranges::range_value_t<R2>>
    static bool AnyOrderEquals(const R1& src1, const R2& src2) {
        return Sorted(src1) == Sorted(src2);
    }

    template <class T>
        requires std::is_enum_v<T>
    static bool AnyOrderEquals(std::initializer_list<T> src1, std::initializer_list<T> src2) {
        return Sorted(src1) == Sorted(src2);
    }

private:
    template <class R>
    static auto Sorted(const R& source) {
        using T = std::ranges::range_value_t<R>;
        using U = std::underlying_type_t<T>;
        std::vector<T> values(std::ranges::begin(source), std::ranges::end(source));
        std::stable_sort(values.begin(), values.end(), [](T a, T b) { return static_cast<U>(a) < static_cast<U>(b); });
        return values;
    }
};

}  // namespace Tamsine
