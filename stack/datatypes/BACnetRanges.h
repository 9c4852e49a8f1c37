#pragma once

namespace ZyrBACnetStack {

// Whether `value` lies in [low, high]; a REAL that is not a number never
// does.
template <typename Number>
constexpr bool IsWithin(Number value, Number low, Number high) {
    return value >= low && value <= high;
}

}  // namespace ZyrBACnetStack
